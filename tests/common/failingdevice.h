#pragma once
// A device that reads another until `failAt` bytes, then fails as a faulty
// disk would: what lies before that point reads as it stands, every read
// from there on returns -1.
#include <QIODevice>

class FailingDevice : public QIODevice {
public:
    FailingDevice(QIODevice& source, qint64 failAt)
        : m_source(source)
        , m_failAt(failAt)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return m_source.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (pos() >= m_failAt || !m_source.seek(pos()))
            return -1;
        return m_source.read(data, qMin(maxSize, m_failAt - pos()));
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& m_source;
    qint64 m_failAt;
};
