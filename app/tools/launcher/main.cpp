// mahjong-tools as the user calls it: a small launcher. The commands live in
// mahjong-tools-commands beside it, which links SDL, curl, FFmpeg and the
// rest; loading those costs more than answering `mahjong-tools --help`
// does. So the overall help (its text taken from that program at build
// time) is answered here, and everything else replaces this process with
// that program, same arguments, same process id.
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
const char kHelp[] =
#include "tools_help.inc"
    ;

// The folder this executable is in, with its trailing slash ("" when unknown).
void OwnFolder(char* out, size_t size, const char* argv0) {
  ssize_t n = readlink("/proc/self/exe", out, size - 1);
  if (n <= 0) {  // no /proc: as called, which works when called by path
    std::snprintf(out, size, "%s", argv0);
    n = ssize_t(std::strlen(out));
  }
  out[n] = '\0';
  char* slash = std::strrchr(out, '/');
  if (slash)
    slash[1] = '\0';
  else
    out[0] = '\0';
}
}  // namespace

int main(int argc, char** argv) {
  // As mahjong-tools-commands answers them: no command is a usage error.
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0) {
    std::fputs(kHelp, stdout);
    return argc < 2 ? 2 : 0;
  }
  char path[PATH_MAX + 32];
  OwnFolder(path, PATH_MAX, argv[0]);
  std::strcat(path, "mahjong-tools-commands");
  // Found through PATH and no /proc to say where: through PATH again,
  // never from the working folder.
  if (std::strchr(path, '/'))
    execv(path, argv);
  else
    execvp(path, argv);
  std::fprintf(stderr, "mahjong-tools: cannot run %s: %s\n", path, std::strerror(errno));
  return 127;
}
