#include "app/app.h"

App::App(int& argc, char** argv) : QApplication(argc, argv) {}

App* App::instance() { return qobject_cast<App*>(QCoreApplication::instance()); }

int App::run(int argc, char* argv[])
{
    App app(argc, argv);
    return app.exec();
}
