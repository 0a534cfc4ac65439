// The floor of a launch: a process that starts Qt's GUI application object on the offscreen
// platform, as the headless host does, and ends. launch_bench times it beside the application.
#include <QGuiApplication>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    return 0;
}
