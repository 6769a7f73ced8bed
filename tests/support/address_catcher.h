#pragma once
// For widget tests: receives the addresses the program hands to the desktop (browser, file
// opener) for the given schemes, so that no outside program starts.
#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace testsupport {

class AddressCatcher : public QObject {
    Q_OBJECT
public:
    explicit AddressCatcher(QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                                   QStringLiteral("file")})
        : schemes_(std::move(schemes)) {
        for (const QString &scheme : std::as_const(schemes_))
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~AddressCatcher() override {
        for (const QString &scheme : std::as_const(schemes_)) QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }

private:
    QStringList schemes_;
};

}  // namespace testsupport
