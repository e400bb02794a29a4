/*
 * Builds an App, then checks that App::instance() returns a non-null pointer while it lives.
 */
#include <QtTest>
#include "app/app.h"

class TestSmoke : public QObject {
    Q_OBJECT
private slots:
    void appExists() { QVERIFY(App::instance() != nullptr); }
};

int main(int argc, char** argv)
{
    App app(argc, argv);
    TestSmoke t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_smoke.moc"
