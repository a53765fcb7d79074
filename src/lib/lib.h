#pragma once
// run(): start-up in its fixed order, the event loop, and the exit clean-up.

namespace torvo {

int run(int argc, char** argv);

}  // namespace torvo
