#pragma once
// Texts the module shows the user, as code page 932 bytes, each with its
// English meaning. Kept in one place so that every message can be checked.

// "This plug-in cannot be applied more than once." (create: second copy on one item)
inline constexpr const char* kMessageOneCopyOnly =
    "\x82\xb1\x82\xcc\x83\x76\x83\x89\x83\x4f\x83\x43\x83\x93\x82\xcd\x95\xa1\x90\x94\x90\xdd\x92\xe8"
    "\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x2e";

// "memory allocation error." (create: the instance could not be allocated)
inline constexpr const char* kMessageMemoryError = "memory allocation error.";

// "None Register Control" (a panel description names a control type that no factory serves)
inline constexpr const char* kMessageNoRegisteredControl = "None Register Control";
