#pragma once
#include <QApplication>

class App : public QApplication {
    Q_OBJECT
public:
    App(int& argc, char** argv);
    static App* instance();
    static int run(int argc, char* argv[]);
};
