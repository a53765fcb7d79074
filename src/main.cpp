// Process entry point.

#include "lib/lib.h"

int main(int argc, char** argv) { return torvo::run(argc, argv); }
