#pragma once
// The "Select All" commands run offscreen in a real main window over a folder, beside
// the window-free description of the same files.

#include <filesystem>
#include <string>

// Takes the select-all options out of the arguments (before Google Benchmark reads them):
//   --selectall=N[,N...]      folders of N copies of the sequel's real files, built in a
//                             temporary folder from `testdata`
//   --selectall_version=V     the command to run: 0 Original RCT, 1 CF/AA, 2 LL, 3 RCT2
// and the environment variable RIDESCOPE_BENCH_FOLDER (a folder of the user's, run as it
// is). Registers one case per folder; false with a message on a bad option.
bool RegisterSelectAll(int& argc, char** argv, const std::filesystem::path& testdata);
// The table of the select-all runs and their goals; nothing when none ran.
void PrintSelectAllSummary();
// Removes the folders built for the run.
void EndSelectAll();
