#pragma once
// What the module knows of the host generation it runs in, learnt at every
// activation and forgotten at startup (a host loads the module once; a new
// load may be another host). Three witnesses, the newest generation any of
// them shows wins: the "Product Info" word, the newest global names the host
// answers, and the highest handler version it offered.

#include "lwsdk/lw_generations.h"
#include "lwsdk/lw_types.h"

// Forgets what was learnt; the generation reads 7.5 until the next learn.
void forgetHostGeneration();

// Asks the host (through global, when not null) and raises the known
// generation to what it shows; handlerClass and version, when given, are the
// activation being called.
void learnHostGeneration(GlobalFunc global, const char* handlerClass = nullptr, int version = 0);

// The newest generation learnt since startup; 7.5 when nothing was learnt.
LWGeneration hostGeneration();

// The generation a "Product Info" word names; LWGEN_COUNT when it names none
// (zero, not LightWave, or a major version the table does not know).
LWGeneration generationOfProductInfo(std::uint32_t word);

// The texts the module hands the host, in the two encodings hosts read.
struct ModuleText {
  const char* cp932;  // hosts before 2015
  const char* utf8;   // hosts from 2015
};

// The form the current host reads.
inline const char* hostText(const ModuleText& text) {
  return lwReadsUtf8(hostGeneration()) ? text.utf8 : text.cp932;
}
