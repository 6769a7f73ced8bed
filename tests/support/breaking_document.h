#pragma once
// A document handed to a streamed write whose source breaks off: it says it holds `size`
// bytes, reads as 'x' up to its `readable`th byte, and every read past that fails.
#include <QIODevice>
#include <cstring>

namespace testsupport {

class BreakingDocument : public QIODevice {
public:
    BreakingDocument(qint64 size, qint64 readable) : size_(size), readable_(readable) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return size_; }
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char *data, qint64 max) override {
        if (pos() >= readable_) return -1;
        const qint64 n = qMin(max, readable_ - pos());
        std::memset(data, 'x', size_t(n));
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 size_;
    qint64 readable_;
};

}  // namespace testsupport
