#pragma once
// Stands in for the mail program: keeps every link the window hands over.
// A header of its own, listed with the window tests' sources, so that its
// slot gets the meta-object code that a URL handler is called through.
#include <QList>
#include <QObject>
#include <QUrl>

class MailCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};
