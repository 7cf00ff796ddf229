// ordinaut-cli: the digitiser without a display.
//
//   ordinaut-cli info IMAGE...
//   ordinaut-cli render IMAGE [--zoom P] -o OUT.png
//   ordinaut-cli digitize IMAGE... --x-left X,Y=V --x-right X,Y=V --y-bottom X,Y=V
//           --y-top X,Y=V [--log-x] [--log-y] (--colour R,G,B | --pick X,Y)...
//           [--interval N] [--tolerance N] [--delimiter tab|comma] [--zoom P]
//           [-o FILE|-] [--output-dir DIR] [--overlay OUT.png] [--job FILE]
//
// The whole program lives here so that tests can run it in-process; main() passes the
// arguments and the standard streams.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ordinaut::cli {

// Exit statuses.
inline constexpr int kExitOk = 0;      // everything asked for was written
inline constexpr int kExitFailed = 1;  // a picture or an output failed; the others were done
inline constexpr int kExitUsage = 2;   // the command line or the job file cannot be used

// Runs the program with argv[0..argc). Results go to `out` (info lines, conversion text
// without -o, help and version); every error goes to `err` as
// "ordinaut-cli: <file>: <reason>".
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The same with the arguments after the program name.
int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace ordinaut::cli
