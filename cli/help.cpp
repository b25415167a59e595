#include "cli/help.h"

#include "korvante/version.h"

namespace korvante::cli {

std::string helpText()
{
    return R"(Usage: korvante-cli [options] INPUT -o OUTPUT
       korvante-cli [options] INPUT... --output-dir DIR --format FORMAT
       korvante-cli [options] --info INPUT

Turns a picture (BMP, JPEG or PNG) into a 3D relief: every pixel's brightness
becomes a height. The relief is written as IGES or STL.

Output:
  -o, --output FILE      write the relief to FILE
      --output-dir DIR   write one file per input into DIR, named after the
                         input with the format's extension (.igs or .stl)
  -f, --format FORMAT    iges, stl-ascii or stl-binary; without it the
                         extension of FILE decides: .igs/.iges IGES, .stl STL
                         binary
      --info             print the picture's figures and the estimates for
                         the chosen settings instead of converting

Relief settings (defaults as in the desktop program):
      --width N          relief width in X, 0.01..10000 (50)
      --depth N          relief height span in Z, 0.01..1000 (3)
      --border N         border width of the box, 0..99 (3)
      --total-depth N    total depth of the box, 0.01..999 (5); in a
                         recessed box it is raised to the depth if smaller
      --decimals N       decimals written in STL ASCII and IGES, 0..9 (4)
      --unit mm|inch     unit of the numbers, written into IGES files (mm)
      --no-cube          no box around the relief
      --embossed         relief stands above the box top (default: sunk in)
      --dark-low         dark pixels low (default: dark pixels high)
      --ignore-white     leave out cells with a pure white corner
      --optimise         merge flat neighbouring cells of a row
      --edge-colour dark|bright
                         paint the picture's one-pixel frame in its darkest
                         or brightest gray before the conversion

Running:
  -j, --jobs N           convert up to N pictures at once (1..64, default 1)
  -q, --quiet            no progress bar and no status line
  -h, --help             show this help
      --version          show the version

Ctrl-C stops a conversion after the current row; the target file is left as
it was. Exit codes: 0 success, 1 a conversion failed, 2 bad command line,
130 stopped by Ctrl-C, 143 stopped by SIGTERM.

Examples:
  korvante-cli photo.jpg -o photo.stl
  korvante-cli --format stl-ascii --width 100 --depth 5 logo.png -o logo.stl
  korvante-cli --jobs 2 --format iges *.bmp --output-dir out
  korvante-cli --info --no-cube photo.jpg
)";
}

std::string versionText() { return std::string("korvante-cli ") + kVersion + "\n"; }

}  // namespace korvante::cli
