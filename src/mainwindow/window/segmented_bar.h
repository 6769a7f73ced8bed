#pragma once
// A row of titled segments of which the user picks one at a time (the alphabet bar).
#include <QWidget>
#include <vector>

class QToolButton;

namespace mainwindow {

class SegmentedBar : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedBar(QWidget *parent = nullptr);

    void addSegment(const QString &title, int width);
    int segmentCount() const { return int(segments_.size()); }
    QString title(int index) const;
    void setTitle(int index, const QString &title);
    void setSegmentEnabled(int index, bool enabled);
    bool isSegmentEnabled(int index) const;
    int segmentWidth(int index) const;
    bool isSelected(int index) const;
    void setSelected(int index, bool selected);
    // Index of the selected segment, -1 when none is.
    int selectedIndex() const;
    // Makes the bar exactly as wide as its segments.
    void sizeToFit();
    // Presses a segment as a click would: selects it and reports it.
    void click(int index);

Q_SIGNALS:
    void segmentClicked(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::vector<QToolButton *> segments_;
    std::vector<QString> titles_;  // as given; the buttons show them with "&" doubled
};

}  // namespace mainwindow
