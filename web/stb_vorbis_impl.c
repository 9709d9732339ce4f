// The Ogg Vorbis decoder the sound uses (the desktop links Debian's libstb). Apart from
// the other stb files: its short internal macro names would clash with theirs.
#include <stb_vorbis.h>
