// pindrel_demo: the demo application under either host, with the same command line as pindrel.

#include "platform/host/ApplicationMain.h"
#include "tests/host/demo/DemoDelegate.h"

int main(int argc, char** argv)
{
    return host::applicationMain(argc, argv, [] { return std::make_shared<demo::DemoDelegate>(); });
}
