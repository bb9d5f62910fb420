#pragma once
// The software rasteriser (Mesa's llvmpipe) starts one drawing thread per CPU of the machine, not
// per CPU the process may run on: a game held to two cores would run fifteen drawing threads on
// them and lose time switching between them. Called first thing in main(), before any thread or GL
// context exists, this sets LP_NUM_THREADS to the CPUs the process may use, plus one for the thread
// that prepares the frames, unless the player set it.
namespace frontend {

void fitRasteriserThreadsToCpus();

}  // namespace frontend
