// Linked into every program that links the driver as an object file of its own, not taken from
// the driver's archive, so that it always runs, before main. A process that has not declared the
// program's awareness is shown other windows' places and pixels scaled to 96 pixels per inch, as
// Windows and Wine 10 do: the tests see the window as the program lays it out only with the same
// awareness, declared before any window exists.
#include "platform/forms/DpiAwareness.h"

namespace {

[[maybe_unused]] const bool declared = (platform::DeclarePerMonitorDpiAware(), true);

} // namespace
