#pragma once
// Texts the module shows the user, each with its English meaning. Kept in one
// place so that every message can be checked. Japanese texts come twice: as
// code page 932 bytes for hosts before 2015, as UTF-8 for hosts from 2015
// (hostText picks); the two forms are the same text.

#include "host/host_generation.h"

// "This plug-in cannot be applied more than once." (create: second copy on one item)
inline constexpr ModuleText kMessageOneCopyOnly = {
    "\x82\xb1\x82\xcc\x83\x76\x83\x89\x83\x4f\x83\x43\x83\x93\x82\xcd\x95\xa1\x90\x94\x90\xdd\x92\xe8"
    "\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x2e",
    "このプラグインは複数設定できません."};

// "memory allocation error." (create: the instance could not be allocated)
inline constexpr const char* kMessageMemoryError = "memory allocation error.";

// "None Register Control" (a panel description names a control type that no factory serves)
inline constexpr const char* kMessageNoRegisteredControl = "None Register Control";

// "%s - confirmation" (title of every OK/Cancel question; %s is the feature's user name)
inline constexpr ModuleText kMessageConfirmTitle = {
    "%s - \x8am\x94\x46",
    "%s - 確認"};

// "Is that all right?" (second line of every OK/Cancel question)
inline constexpr ModuleText kMessageAllRight = {
    "\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9.",
    "よろしいですか."};

// "The selected points will be deleted." (spline object panel: Delete)
inline constexpr ModuleText kMessageDeletePoints = {
    "\x91I\x91\xf0\x82\xb5\x82\xbd\x83|\x83\x43\x83\x93\x83g\x82\xf0\x8d\xed\x8f\x9c\x82\xb5\x82\xdc\x82\xb7.",
    "選択したポイントを削除します."};

// "A key will be created at the current frame." (Normalize, Rest Position)
inline constexpr ModuleText kMessageCreateKeys = {
    "\x8c\xbb\x8d\xdd\x82\xcc\x83t\x83\x8c\x81[\x83\x80\x82\xc9\x83L\x81[\x82\xf0\x8d\xec\x90\xac\x82\xb5\x82\xdc"
    "\x82\xb7.",
    "現在のフレームにキーを作成します."};

// "The current spline becomes the initial position." (spline object panel: Set Rest Position)
inline constexpr ModuleText kMessageSetRestPosition = {
    "\x8c\xbb\x8d\xdd\x82\xcc\x83X\x83v\x83\x89\x83\x43\x83\x93\x82\xf0\x8f\x89\x8a\xfa\x88\xca\x92u\x82\xc9\x90\xdd"
    "\x92\xe8\x82\xb5\x82\xdc\x82\xb7.",
    "現在のスプラインを初期位置に設定します."};

// "%s - add anchor point" (title of the Add dialog; %s is the feature's user name)
inline constexpr ModuleText kMessageAddAnchorTitle = {
    "%s - \x83\x41\x83\x93\x83J\x81[\x83|\x83\x43\x83\x93\x83g\x92\xc7\x89\xc1",
    "%s - アンカーポイント追加"};

// "%s - Add Spline" (title of the deformer's add-spline dialog; %s the user name)
inline constexpr ModuleText kTitleAddSpline = {
    "%s - \x83\x58\x83\x76\x83\x89\x83\x43\x83\x93\x92\xc7\x89\xc1",
    "%s - スプライン追加"};

// "%s - Duplicate Spline" (title of the deformer's clone dialog; %s the user name)
inline constexpr ModuleText kTitleCloneSpline = {
    "%s - \x83\x58\x83\x76\x83\x89\x83\x43\x83\x93\x95\xa1\x90\xbb",
    "%s - スプライン複製"};

// "Creating the spline failed." (the deformer's Add could not make a spline object)
inline constexpr ModuleText kMessageSplineCreateFailed = {
    "\x83\x58\x83\x76\x83\x89\x83\x43\x83\x93\x82\xcc\x8d\xec\x90\xac\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5"
    "\x82\xbd\x2e",
    "スプラインの作成に失敗しました."};

// "Duplicating the spline failed." (the deformer's Clone, once per failed copy)
inline constexpr ModuleText kMessageSplineCloneFailed = {
    "\x83\x58\x83\x76\x83\x89\x83\x43\x83\x93\x82\xcc\x95\xa1\x90\xbb\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5"
    "\x82\xbd\x2e",
    "スプラインの複製に失敗しました."};

// "The selected spline will be deleted." (the deformer's Delete asks first)
inline constexpr ModuleText kMessageDeleteSpline = {
    "\x91\x49\x91\xf0\x82\xb5\x82\xbd\x83\x58\x83\x76\x83\x89\x83\x43\x83\x93\x82\xf0\x8d\xed\x8f\x9c\x82\xb5\x82\xdc"
    "\x82\xb7\x2e",
    "選択したスプラインを削除します."};
