// The sample's attachments, made here so that nothing binary is kept with the sample's source:
// a picture drawn for "dictionnaire", a short sound for "prononciation" and a one-page PDF for
// "abréviation". They are stored by the program's own entry update.
#include "sample_attachments.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <cmath>

#include "dictionary/entries/entry_save.h"
#include "platform/database.h"

namespace {

// An open book on a light page.
QByteArray bookPicture() {
    QImage picture(240, 160, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the whole page is painted first.
    picture.fill(QColor(0xF4, 0xF8, 0xFF));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x36, 0x73, 0x8E), 3));
    p.setBrush(Qt::white);
    // Both pages share the edge at x = 120, the spine, and their outer edges sit 12 pixels higher.
    QPolygonF left({{120, 40}, {30, 28}, {30, 130}, {120, 142}});
    QPolygonF right({{120, 40}, {210, 28}, {210, 130}, {120, 142}});
    p.drawPolygon(left);
    p.drawPolygon(right);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
    for (int i = 0; i < 6; ++i) {
        // The text lines mirror each other around x = 120 and drop 8 pixels towards the spine; for
        // i = 0, y is 50 and the left one runs from 44 to 52.
        const double y = 50 + i * 14;
        p.drawLine(QPointF(44, y - 6), QPointF(108, y + 2));
        p.drawLine(QPointF(132, y + 2), QPointF(196, y - 6));
    }
    // Painting has to be finished before the image is saved.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name to take the format from, so it is named here.
    picture.save(&buffer, "PNG");
    return bytes;
}

// Two soft notes, 8 kHz, 8 bits, mono.
QByteArray chimeSound() {
    constexpr int rate = 8000;
    QByteArray samples;
    for (const double frequency : {523.25, 784.0}) {
        // Multiplying first keeps this in whole numbers: 8000 * 3 / 10 = 2400 samples, or 0.3
        // seconds a note.
        const int count = rate * 3 / 10;
        for (int i = 0; i < count; ++i) {
            const double fade = 1.0 - double(i) / count;
            // 8-bit WAV samples are unsigned with silence at 128, and a swing of 90 stays within
            // 38 to 218. The fade brings each note down almost to silence, which avoids a click at
            // its end.
            samples.append(char(128 + int(90 * fade * std::sin(2 * M_PI * frequency * i / rate))));
        }
    }
    QByteArray wav("RIFF");
    // WAV numbers are little-endian on every host, hence the conversion. Both helpers append to
    // wav, so the order of the calls below is the layout of the header.
    auto le32 = [&wav](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        wav.append(reinterpret_cast<const char *>(&le), 4);
    };
    auto le16 = [&wav](quint16 v) {
        const quint16 le = qToLittleEndian(v);
        wav.append(reinterpret_cast<const char *>(&le), 2);
    };
    // The RIFF size leaves out its own 8 leading bytes: 4 for "WAVE", 24 for the format chunk and
    // 8 for the data header make 36. With 4800 samples the field holds 4836.
    le32(quint32(36 + samples.size()));
    wav += "WAVEfmt ";
    le32(16);
    le16(1);
    le16(1);
    le32(rate);
    // Bytes per second equal the sample rate because a mono 8-bit sample takes one byte.
    le32(rate);
    le16(1);
    le16(8);
    wav += "data";
    le32(quint32(samples.size()));
    return wav + samples;
}

// A one-page PDF listing a few abbreviations (Latin-1 text in the standard Helvetica font).
QByteArray abbreviationsPdf() {
    const QStringList lines = {QStringLiteral("Abréviations usuelles des dictionnaires"),
                               QString(),
                               QStringLiteral("adj.  adjectif"),
                               QStringLiteral("adv.  adverbe"),
                               QStringLiteral("cf.   confer (comparer)"),
                               QStringLiteral("fig.  figuré"),
                               QStringLiteral("n. f. nom féminin"),
                               QStringLiteral("n. m. nom masculin"),
                               QStringLiteral("syn.  synonyme"),
                               QStringLiteral("v.    verbe")};
    // PDF measures from the bottom of the page, so the text starts near the top at 760, and each
    // T* goes down by the 20 set with TL.
    QByteArray text = "BT /F1 14 Tf 72 760 Td 20 TL\n";
    for (const QString &line : lines) {
        QByteArray escaped;
        for (const char c : line.toLatin1()) {
            // Parentheses delimit PDF strings, so "(comparer)" has to be written as
            // "\(comparer\)". Latin-1 gives one byte per character, matching the font's encoding
            // for the accented letters.
            if (c == '(' || c == ')' || c == '\\') escaped += '\\';
            escaped += c;
        }
        text += "(" + escaped + ") Tj T*\n";
    }
    text += "ET\n";
    // Position decides the object number: the first item becomes object 1, and references such as
    // "4 0 R" rely on it, so a new object belongs at the end. Length counts the bytes of text, up
    // to "endstream".
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R >> >> "
        "/Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(text.size()) + " >>\nstream\n" + text + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, so it points at its number; the first
        // is 9, just after the "%PDF-1.4" line.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table also counts the reserved entry 0, so five objects give a size of 6.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes, which is why the offset is padded to ten digits and a
    // space stands before the newline.
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace

// Picks entries by headword, gives each match a draft with one attachment and hands it to
// updateEntry. The first failure ends the loop, and attachments stored before it are not undone
// here.
bool addSampleAttachments(platform::Database &db, const std::vector<dico::EntryValues> &entries,
                          qint64 langue, QString &error) {
    const QByteArray sound = chimeSound(), pdf = abbreviationsPdf();
    for (const dico::EntryValues &e : entries) {
        dico::EntryDraft draft;
        // The draft repeats the entry's own text, so the attachment is the intended change.
        draft.headword = e.mot;
        draft.def = e.def;
        draft.ref = e.ref;
        draft.notes = e.notes;
        draft.tag = e.tag.toString();
        // Declared outside the branches because the draft keeps only a pointer to it, and it must
        // still exist when updateEntry runs. The picture travels as bytes instead, with a null
        // source.
        QBuffer source;
        if (e.mot == QLatin1String("dictionnaire")) {
            draft.picture = {dico::AttachmentChange::Action::Store, QStringLiteral("dictionnaire.png"),
                             nullptr, bookPicture()};
        } else if (e.mot == QLatin1String("prononciation")) {
            source.setData(sound);
            source.open(QIODevice::ReadOnly);
            draft.sound = {
                dico::AttachmentChange::Action::Store, QStringLiteral("prononciation.wav"), &source, {}};
        } else if (e.mot == QStringLiteral("abréviation")) {
            source.setData(pdf);
            source.open(QIODevice::ReadOnly);
            draft.pdf = {
                dico::AttachmentChange::Action::Store, QStringLiteral("abreviations.pdf"), &source, {}};
        } else {
            continue;
        }
        // The entries carry no ID from the insertion, so the row is found again by its headword.
        const qint64 id =
            db.scalar(QStringLiteral("SELECT ID FROM Verbaro WHERE mot = ?"), {e.mot}).toLongLong();
        const dico::SaveOutcome out = dico::updateEntry(db, id, draft, langue);
        if (!out.stored()) {
            error = e.mot + QStringLiteral(": ") + out.detail;
            return false;
        }
    }
    return true;
}
