// merlux-cli: the Merlux core without windows, for scripts and tests. It links no Qt: the
// commands that need it run in merlux-cli-qt (see QtHelper.cpp).
#include "Command.h"

int main(int argc, char* argv[]) { return merlux::cli::RunCommandLine(argc, argv); }
