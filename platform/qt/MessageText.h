#pragma once
// The text of a message box, set as the windows' captions are: Japanese
// lines end between phrases, not wherever the line is full. The label keeps
// the message exactly as given (what accessibility and the box's text()
// read); only the drawing breaks it into lines.
#include <QLabel>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

namespace qtui {

class MessageText : public QLabel {
    Q_OBJECT

  public:
    // One piece of the text as drawn: the words and where they begin.
    struct Run {
        QString text;
        QPoint at;      // top-left, in the label's coordinates
        int paragraph;  // which of the message's lines it belongs to
    };

    explicit MessageText(const QString& message, QWidget* parent = nullptr);

    // The runs drawn for the label's present size.
    QList<Run> drawnRuns() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The runs for lines width pixels wide, the first line at the top.
    QList<Run> layoutRuns(int width) const;
    // The width the text asks for: its widest line, up to a reading measure.
    int measure() const;
};

// Puts a MessageText in place of the box's own label. Called once the box
// has its icon and buttons.
void setMessageText(QWidget* box, const QString& message);

}  // namespace qtui
