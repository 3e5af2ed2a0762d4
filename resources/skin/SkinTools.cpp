// The small pictures of the ledger's views: the cash book's tool bar, its edit
// tool bar and option strip, the window background tiles, and the icons of the
// category tree. Sizes are those of the controls that show them.
#include "resources/skin/SkinTools.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QtMath>

#include <functional>

namespace skin {

namespace {

// Bold text at a size in pixels, to suit boxes that are measured in pixels. The size must be above
// zero, or Qt ignores it.
QFont labelFont(int pixels) {
    QFont f(QStringLiteral("IPAGothic"));
    f.setPixelSize(pixels);
    f.setBold(true);
    return f;
}

void antialias(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
}

// ---- tree icons (16 x 16) -----------------------------------------------------

const QColor kFolder(236, 196, 96);
// Outline shared by the closed and the open folder, so that the two states look like one object.
const QColor kFolderEdge(150, 110, 30);

// The coordinates end in .5 so that a one-pixel pen covers exactly one row or column; on whole
// numbers antialiasing would smear it over two. The tab is drawn first and the body then covers
// its lower edge.
QImage treeClosed() {
    QImage image = canvas(16, 16);
    QPainter p(&image);
    antialias(p);
    p.setPen(QPen(kFolderEdge, 1));
    p.setBrush(kFolder.darker(108));
    p.drawRoundedRect(QRectF(1.5, 3.5, 6, 3), 1, 1);  // the tab
    p.setBrush(kFolder);
    p.drawRoundedRect(QRectF(1.5, 5.5, 13, 8), 1, 1);
    return image;
}

// Painted from back to front: the darker back of the folder, then the lighter flap over its lower
// part.
QImage treeOpen() {
    QImage image = canvas(16, 16);
    QPainter p(&image);
    antialias(p);
    p.setPen(QPen(kFolderEdge, 1));
    p.setBrush(kFolder.darker(115));
    p.drawRoundedRect(QRectF(1.5, 3.5, 12, 10), 1, 1);  // the back
    QPainterPath front;                                 // the front flap, tipped open
    // The bottom edge lies on that of the back, at y = 13.5, while the top edge is shifted right
    // and reaches x = 15, past the back's right side. That slant makes the flap look open.
    front.moveTo(1.5, 13.5);
    front.lineTo(4.5, 7.5);
    front.lineTo(15, 7.5);
    front.lineTo(12.5, 13.5);
    front.closeSubpath();
    p.setBrush(kFolder.lighter(110));
    p.drawPath(front);
    return image;
}

QImage treeLeaf() {
    QImage image = canvas(16, 16);
    QPainter p(&image);
    antialias(p);
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(252, 250, 240));
    QPainterPath sheet;  // a sheet with a folded corner
    sheet.moveTo(3.5, 1.5);
    sheet.lineTo(9.5, 1.5);
    sheet.lineTo(12.5, 4.5);
    sheet.lineTo(12.5, 14.5);
    sheet.lineTo(3.5, 14.5);
    sheet.closeSubpath();
    p.drawPath(sheet);
    // These two lines close the corner that the outline cuts off between (9.5, 1.5) and (12.5,
    // 4.5), which makes it read as a fold.
    p.drawLine(QPointF(9.5, 1.5), QPointF(9.5, 4.5));
    p.drawLine(QPointF(9.5, 4.5), QPointF(12.5, 4.5));
    p.setPen(QPen(kBarLight, 1));
    // Three text lines, at y = 7.5, 9.5 and 11.5.
    for (int y = 7; y <= 12; y += 2) p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
    return image;
}

// ---- option strip (16 x 16) ---------------------------------------------------

QImage option(bool on) {
    QImage image = canvas(16, 16);
    QPainter p(&image);
    antialias(p);
    p.setPen(QPen(kBarDark, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
    // The empty box is the whole "off" picture; "on" adds the tick to the same box, so switching
    // does not move the frame.
    if (!on) return image;
    QPainterPath tick;
    tick.moveTo(4, 8);
    tick.lineTo(7, 11);
    tick.lineTo(12, 4.5);
    p.setPen(QPen(kBarDark, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The tick is an open path, and drawPath would fill the area between its ends with the white
    // brush still set from the box.
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    return image;
}

// ---- pictograms ---------------------------------------------------------------

// A pictogram draws itself in the box r (square, in pixels).
using Pictogram = std::function<void(QPainter&, const QRectF&)>;

// Turns fractions of the box into a point, which lets one pictogram serve several sizes. In a box
// at (4, 3) of 24 x 24, the fractions 0.5, 0.5 give (16, 15).
QPointF at(const QRectF& r, double fx, double fy) {
    return {r.left() + r.width() * fx, r.top() + r.height() * fy};
}

// Like at, with a size: fx and fy place the top left corner, fw and fh are shares of the width and
// height, not a second corner. Results are not rounded to whole pixels.
QRectF part(const QRectF& r, double fx, double fy, double fw, double fh) {
    return {at(r, fx, fy), QSizeF(r.width() * fw, r.height() * fh)};
}

// Line width for the size of the box: 1.6 in the 24-pixel box of a tool icon, 1.2 in the 20-pixel
// box of an edit button and the 18-pixel one of a card button.
double stroke(const QRectF& r) {
    return r.width() >= 24 ? 1.6 : 1.2;
}

// The handle starts where the rim crosses the diagonal: the lens has centre 0.38 and radius 0.28,
// and 0.38 + 0.28 x 0.707 is about 0.58. The lens is drawn second, so its fill hides the inner end
// of the handle.
void magnifier(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk, stroke(r) * 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at(r, 0.58, 0.58), at(r, 0.9, 0.9));
    p.setPen(QPen(kInk, stroke(r)));
    p.setBrush(QColor(200, 228, 246));
    p.drawEllipse(part(r, 0.1, 0.1, 0.56, 0.56));
}

// The order makes the depth: the body covers the foot of the paper going in, and the printed sheet
// is laid over the body's lower edge.
void printer(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk, stroke(r)));
    p.setBrush(Qt::white);
    p.drawRect(part(r, 0.26, 0.08, 0.48, 0.34));  // paper going in
    p.setBrush(QColor(120, 128, 140));
    p.drawRoundedRect(part(r, 0.08, 0.36, 0.84, 0.36), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(part(r, 0.26, 0.6, 0.48, 0.3));  // the printed sheet
    p.setPen(QPen(kBarLight, 1));
    p.drawLine(at(r, 0.34, 0.72), at(r, 0.66, 0.72));
    p.drawLine(at(r, 0.34, 0.8), at(r, 0.58, 0.8));
}

void gear(QPainter& p, const QRectF& r) {
    const QPointF c = r.center();
    const double outer = r.width() * 0.44, inner = r.width() * 0.32;
    QPainterPath wheel;
    for (int i = 0; i < 32; ++i) {  // eight teeth, two corners each
        // 32 corners at 11.25 degrees make the full circle. Starting half a step back puts the
        // first two corners at -5.625 and +5.625 degrees, so the first tooth is centred on the
        // horizontal.
        const double a = qDegreesToRadians(i * 11.25 - 5.625);
        // Corners go in fours, two on the outer radius and two on the inner: 0 and 1 form a tooth,
        // 2 and 3 the gap after it.
        const double radius = (i % 4 < 2) ? outer : inner;
        const QPointF point(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a));
        if (i == 0)
            wheel.moveTo(point);
        else
            wheel.lineTo(point);
    }
    wheel.closeSubpath();
    // A path is filled by the odd-even rule unless told otherwise, so this inner circle becomes a
    // hole through which the background shows.
    wheel.addEllipse(c, r.width() * 0.13, r.width() * 0.13);
    p.setPen(QPen(kInk, stroke(r)));
    p.setBrush(QColor(150, 160, 170));
    p.drawPath(wheel);
}

void calendarCheck(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk, stroke(r)));
    p.setBrush(Qt::white);
    p.drawRect(part(r, 0.1, 0.14, 0.8, 0.76));
    p.setBrush(QColor(210, 80, 70));
    p.drawRect(part(r, 0.1, 0.14, 0.8, 0.2));
    // The two binding rings start at 0.06, above the page's top edge at 0.14, and end inside the
    // red header.
    p.drawLine(at(r, 0.3, 0.06), at(r, 0.3, 0.22));
    p.drawLine(at(r, 0.7, 0.06), at(r, 0.7, 0.22));
    p.setPen(QPen(kBarDark, stroke(r) * 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(at(r, 0.28, 0.6));
    tick.lineTo(at(r, 0.45, 0.76));
    tick.lineTo(at(r, 0.74, 0.44));
    // Without this the open tick would be filled with the red of the header.
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

void help(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(40, 90, 160), stroke(r)));
    p.setBrush(QColor(90, 150, 215));
    p.drawEllipse(part(r, 0.08, 0.08, 0.84, 0.84));
    p.setPen(Qt::white);
    // The letter grows with the disc; the fraction is cut off, so a 24-pixel box gives 14 pixels.
    p.setFont(labelFont(static_cast<int>(r.width() * 0.62)));
    p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
}

// The cross keeps to the part from 0.32 to 0.68 of the box, well inside the red plate, and its
// white pen is thicker than the outline so that it stays readable at this size.
void closeMark(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(150, 50, 40), stroke(r)));
    p.setBrush(QColor(215, 90, 75));
    p.drawRoundedRect(part(r, 0.1, 0.1, 0.8, 0.8), 3, 3);
    p.setPen(QPen(Qt::white, stroke(r) * 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at(r, 0.32, 0.32), at(r, 0.68, 0.68));
    p.drawLine(at(r, 0.68, 0.32), at(r, 0.32, 0.68));
}

// The aggregation run: a summation sign over a ruled sheet.
void sigmaSheet(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk, stroke(r)));
    p.setBrush(Qt::white);
    p.drawRect(part(r, 0.14, 0.08, 0.72, 0.84));
    p.setPen(
        QPen(QColor(40, 110, 60), stroke(r) * 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath sigma;
    // One stroke through five points: top right, top left, the middle, bottom left, bottom right.
    // It is left open, with round joins at the corners.
    sigma.moveTo(at(r, 0.68, 0.24));
    sigma.lineTo(at(r, 0.32, 0.24));
    sigma.lineTo(at(r, 0.54, 0.5));
    sigma.lineTo(at(r, 0.32, 0.76));
    sigma.lineTo(at(r, 0.68, 0.76));
    p.setBrush(Qt::NoBrush);
    p.drawPath(sigma);
}

// The bar and pie graph: three bars on an axis.
void barGraph(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk, stroke(r)));
    p.drawLine(at(r, 0.1, 0.9), at(r, 0.92, 0.9));
    p.drawLine(at(r, 0.1, 0.1), at(r, 0.1, 0.9));
    const QColor colours[] = {QColor(215, 90, 75), QColor(90, 150, 215), QColor(120, 180, 90)};
    const double heights[] = {0.45, 0.7, 0.3};
    // Each top is 0.88 minus the height, so the bars share a foot just above the axis at 0.9. Bar
    // 1 has its left side at 0.44 and reaches from 0.18 to 0.88.
    for (int i = 0; i < 3; ++i) {
        p.setBrush(colours[i]);
        p.drawRect(part(r, 0.2 + 0.24 * i, 0.88 - heights[i], 0.16, heights[i]));
    }
}

void calculator(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk, stroke(r)));
    p.setBrush(QColor(110, 120, 130));
    p.drawRoundedRect(part(r, 0.18, 0.06, 0.64, 0.88), 2, 2);
    p.setBrush(QColor(200, 230, 190));
    p.drawRect(part(r, 0.28, 0.14, 0.44, 0.18));
    // The keys are about two pixels wide on an edit button, so an outline would swallow them.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Nine keys, 0.16 apart and 0.1 wide. The last column ends at 0.7 and the last row at 0.84,
    // inside the body that ends at 0.82 and 0.94.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(part(r, 0.28 + col * 0.16, 0.42 + row * 0.16, 0.1, 0.1));
}

// Takes its box in pixels, not in fractions; callers work it out with part. It sets its own pens
// and brush and leaves them changed.
void sheet(QPainter& p, const QRectF& box) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(box);
    p.setPen(QPen(kBarLight, 1));
    // The lines are a fixed 3 pixels apart, so a taller sheet gets more of them, not wider gaps.
    // For copySheets, a sheet 14.88 pixels high gets four lines and one 12.4 high gets three.
    for (double y = box.top() + 3.5; y < box.bottom() - 1; y += 3)
        p.drawLine(QPointF(box.left() + 2, y), QPointF(box.right() - 2, y));
}

// Two sheets of equal size; the second is drawn over the first, so it appears to lie in front.
void copySheets(QPainter& p, const QRectF& r) {
    sheet(p, part(r, 0.1, 0.08, 0.52, 0.62));
    sheet(p, part(r, 0.38, 0.3, 0.52, 0.62));
}

// Painted from back to front: the board, its clip, then the sheet that hangs over the lower right
// corner.
void paste(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(190, 140, 80));
    p.drawRoundedRect(part(r, 0.12, 0.12, 0.6, 0.8), 2, 2);
    p.setBrush(QColor(150, 150, 160));
    p.drawRect(part(r, 0.28, 0.06, 0.28, 0.12));
    sheet(p, part(r, 0.4, 0.34, 0.5, 0.6));
}

// Three bars 0.2 high at steps of 0.24, which leaves a narrow gap between them. It is the base of
// insertRow and deleteRow and also serves alone as the picture of the list tool.
void rows(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i) p.drawRect(part(r, 0.08, 0.1 + i * 0.24, 0.6, 0.2));
}

// A disc in the lower right of the box with a white minus, or a plus when the upright stroke is
// added. It overlaps the ends of the rows, so it has to be drawn after them.
void badge(QPainter& p, const QRectF& r, const QColor& colour, bool plus) {
    const QRectF disc = part(r, 0.5, 0.46, 0.46, 0.46);
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    p.drawEllipse(disc);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    // Space between the rim and the ends of the strokes. In a 20-pixel box the disc is 9.2 wide
    // and m about 2.4, which leaves strokes of about 4.4 pixels.
    const double m = disc.width() * 0.26;
    p.drawLine(QPointF(disc.left() + m, disc.center().y()),
               QPointF(disc.right() - m, disc.center().y()));
    if (plus)
        p.drawLine(QPointF(disc.center().x(), disc.top() + m),
                   QPointF(disc.center().x(), disc.bottom() - m));
}

// The rows are the same as in deleteRow; colour and sign of the badge tell the two apart.
void insertRow(QPainter& p, const QRectF& r) {
    rows(p, r);
    badge(p, r, QColor(80, 160, 90), true);
}

void deleteRow(QPainter& p, const QRectF& r) {
    rows(p, r);
    badge(p, r, QColor(210, 80, 70), false);
}

void categoryList(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(part(r, 0.1, 0.1, 0.8, 0.8));
    for (int i = 0; i < 4; ++i) {
        // The marker reaches from y - 0.04 to y + 0.06, so its middle is y + 0.01, the height of
        // the line beside it. Row 0 has the folder colour and a longer line, which sets it off as
        // a heading.
        const double y = 0.24 + i * 0.16;
        p.setBrush(i == 0 ? kFolder : kBarLight);
        p.setPen(Qt::NoPen);
        p.drawRect(part(r, 0.2, y - 0.04, 0.1, 0.1));
        p.setPen(QPen(kInk, 1));
        p.drawLine(at(r, 0.38, y + 0.01), at(r, i == 0 ? 0.8 : 0.72, y + 0.01));
    }
}

// ---- faces --------------------------------------------------------------------

enum Face { kNormal, kHover, kDown };

// The resting face adds nothing to the file name: toolicon0 is the normal picture, toolicon0hover
// and toolicon0down are the other two.
const char* faceSuffix(Face face) {
    return face == kHover ? "hover" : face == kDown ? "down" : "";
}

// The back of a tool icon or edit button in a face: clear, lit, or sunk.
void faceBack(QPainter& p, const QRectF& box, Face face, const QColor& rest) {
    // A tool icon passes a transparent rest colour and gets neither fill nor border at rest, so
    // the bar shows through. An edit button passes kTabFace and is framed in every face.
    if (face == kNormal && rest.alpha() == 0) return;
    // The rest colour counts for the normal face alone; hover and down have fixed colours.
    const QColor fill = face == kHover ? QColor(255, 250, 214) : face == kDown ? kTabShade : rest;
    p.setPen(QPen(face == kDown ? kBarDark : kTabShade, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

// Tool icon: pictogram over its name, 32 (or width) x 48 pixels.
QImage toolIcon(const Pictogram& draw, const char* name, Face face, int width = 32) {
    QImage image = canvas(width, 48);
    QPainter p(&image);
    antialias(p);
    faceBack(p, image.rect(), face, Qt::transparent);
    // A pressed icon moves one pixel right and down, picture and name together.
    const double shift = face == kDown ? 1 : 0;
    // The 24-pixel pictogram is centred: at width 32 it starts at x = 4, at width 56 at 4 + 12 =
    // 16.
    draw(p, QRectF(4 + (width - 32) / 2 + shift, 3 + shift, 24, 24));
    p.setPen(kInk);
    // Counts characters, not UTF-8 bytes. Three characters at 10 pixels take about 30 of the 32
    // pixels, where 11 would leave no room; names of one or two get the larger size.
    p.setFont(labelFont(QString::fromUtf8(name).size() > 2 ? 10 : 11));
    // The text box sticks out 4 pixels on both sides of the picture, which keeps the name centred
    // on it.
    p.drawText(QRectF(shift - 4, 29 + shift, width + 8, 16), Qt::AlignCenter,
               QString::fromUtf8(name));
    return image;
}

// Edit toolbar button, 26 x 26 pixels; a toggle's "on" picture sits sunk in.
QImage editButton(const Pictogram& draw, bool on, Face face) {
    QImage image = canvas(26, 26);
    QPainter p(&image);
    antialias(p);
    // A switch that is on looks pressed at rest but still lights up under the mouse. Its picture
    // stays shifted in both cases, because the shift below depends on the state as well as on the
    // face.
    faceBack(p, image.rect(), on && face == kNormal ? kDown : face, kTabFace);
    const double shift = (on || face == kDown) ? 1 : 0;
    draw(p, QRectF(3 + shift, 3 + shift, 20, 20));
    return image;
}

// ---- bars and background ------------------------------------------------------

const QColor kToolFace(226, 236, 220);

// A piece of the tool bar, 64 pixels high: face, light top, dark foot.
QImage toolPiece(int width) {
    QImage image = canvas(width, 64);
    QPainter p(&image);
    p.fillRect(image.rect(), kToolFace);
    p.setPen(Qt::white);
    p.drawLine(0, 0, width, 0);
    // The foot covers rows 60 to 63; the dark line drawn afterwards takes the last of them.
    p.fillRect(0, 60, width, 4, kTabShade);
    p.setPen(kBarDark);
    p.drawLine(0, 63, width, 63);
    return image;
}

// Paints over a plain piece from top to bottom, so the dark and light edges also cover its
// highlight and foot. toolRightEnd has the same two edges in mirror order.
QImage toolLeftEnd() {
    QImage image = toolPiece(34);
    QPainter p(&image);
    p.fillRect(0, 0, 6, 64, kBarDark);
    p.fillRect(6, 0, 2, 64, kBarLight);
    return image;
}

// The groove after the last icon.
QImage toolButtonsEnd() {
    QImage image = toolPiece(20);
    QPainter p(&image);
    p.setPen(kTabShade.darker(115));
    // A dark column with a white one right beside it reads as a groove. Both stop at y = 54, above
    // the foot that starts at 60.
    p.drawLine(9, 8, 9, 54);
    p.setPen(Qt::white);
    p.drawLine(10, 8, 10, 54);
    return image;
}

QImage toolRightEnd() {
    // 21 pixels wide: the light edge takes columns 13 and 14 and the dark one 15 to 20, the last.
    QImage image = toolPiece(21);
    QPainter p(&image);
    p.fillRect(15, 0, 6, 64, kBarDark);
    p.fillRect(13, 0, 2, 64, kBarLight);
    return image;
}

// The flat face the hover border is wiped with.
QImage toolBack() {
    QImage image = canvas(8, 8);
    // Must be the same colour as the face in toolPiece, or the wiped place would stand out from
    // the bar.
    image.fill(kToolFace);
    return image;
}

// Background tile i of six: 0 top, 1 top right, 2 inside, 3 right, 4 bottom,
// 5 bottom right; edges in the shade of the tabs.
QImage backTile(int i) {
    QImage image = canvas(70, 70);
    image.fill(kTabFace);
    QPainter p(&image);
    // Splits the index into edges: tile 1 has top and right, tile 5 right and bottom, tile 2 none.
    // The strips share one colour, so it does not matter which is drawn last at a corner.
    const bool top = i <= 1, right = i == 1 || i == 3 || i == 5, bottom = i >= 4;
    if (top) p.fillRect(0, 0, 70, 3, kTabShade);
    if (right) p.fillRect(66, 0, 4, 70, kTabShade);
    if (bottom) p.fillRect(0, 66, 70, 4, kTabShade);
    return image;
}

// The background of the edit toolbar.
QImage cmdBase() {
    QImage image = canvas(161, 32);
    QPainter p(&image);
    antialias(p);
    p.setPen(QPen(kTabShade, 1));
    p.setBrush(kTabFace);
    // Ends at 160.5 and 31.5, so the one-pixel border lies exactly on the last column and row.
    p.drawRoundedRect(QRectF(0.5, 0.5, 160, 31), 4, 4);
    return image;
}

// ---- the lists ----------------------------------------------------------------

struct Tool {
    Pictogram draw;
    const char* name;
    // First part of the file name, to which the face suffix may be added. The first list in
    // saveToolIcons leaves it out because its names are built from the index.
    const char* file = "";
};

// A tool that cannot be used yet: the same picture, pale.
QImage fadedIcon(const QImage& icon) {
    QImage image = canvas(icon.width(), icon.height());
    QPainter p(&image);
    // Scales the alpha instead of mixing in a colour, so whatever lies behind the icon shows
    // through. A solid pixel ends up with an alpha of about 89.
    p.setOpacity(0.35);
    p.drawImage(0, 0, icon);
    return image;
}

bool saveToolIcons(const QString& folder) {
    // The position in this list is the number in the file name, so reordering it changes which
    // picture toolicon0 to toolicon5 hold. The loop's bound of 6 has to match its length.
    const Tool tools[] = {{magnifier, "検索"},     {printer, "印刷"}, {gear, "設定"},
                          {calendarCheck, "期限"}, {help, "ヘルプ"},  {closeMark, "閉じる"}};
    for (int i = 0; i < 6; ++i)
        for (Face face : {kNormal, kHover, kDown})
            if (!save(toolIcon(tools[i].draw, tools[i].name, face), folder,
                      QStringLiteral("toolicon%1%2").arg(i).arg(faceSuffix(face))))
                return false;
    // The aggregation window's run and graph tools, and the faded graph and
    // print it shows until a run has given them figures.
    // The salary slip's copy and yearly-list tools.
    const Tool more[] = {{sigmaSheet, "集計", "toolrun"},
                         {barGraph, "グラフ", "toolgraph"},
                         {copySheets, "コピー", "toolcopy"},
                         {rows, "一覧", "toollist"}};
    // These are named by their file field, so their order is free. Each tool gives three pictures,
    // for instance toolrun, toolrunhover and toolrundown.
    for (const Tool& t : more)
        for (Face face : {kNormal, kHover, kDown})
            if (!save(toolIcon(t.draw, t.name, face), folder,
                      QString::fromUtf8(t.file) + faceSuffix(face)))
                return false;
    // The environmental aggregation's wider strip, whose graph tool has the
    // longer name.
    const Tool wide[] = {{sigmaSheet, "集計", "envtool0"},
                         {barGraph, "グラフ表示", "envtool1"},
                         {printer, "印刷", "envtool2"}};
    // Just the resting face is made for these, 56 pixels wide. The five-character name needs about
    // 50 pixels at size 10 and would not fit the usual 32.
    for (const Tool& t : wide)
        if (!save(toolIcon(t.draw, t.name, kNormal, 56), folder, QString::fromUtf8(t.file)))
            return false;
    QImage back = canvas(70, 70);
    back.fill(QColor(183, 247, 216));
    if (!save(back, folder, QStringLiteral("envtoolback"))) return false;
    // Faded copies exist for the resting face alone. They are made from freshly drawn icons, so
    // they follow any change to the pictogram or its name.
    return save(fadedIcon(toolIcon(barGraph, "グラフ", kNormal)), folder,
                QStringLiteral("toolgraphfaded")) &&
           save(fadedIcon(toolIcon(printer, "印刷", kNormal)), folder,
                QStringLiteral("toolprintfaded"));
}

// Buttons 0 (calculator) and 5 (category list) are switches with an "on" and
// an "off" picture; the row operations 1-4 are plain buttons, the same in both.
bool saveEditButtons(const QString& folder) {
    // The index becomes part of the file name and also decides which buttons are switches, so
    // moving an entry means changing the test for 0 and 5 below.
    const Pictogram buttons[] = {calculator, copySheets, paste, insertRow, deleteRow, categoryList};
    // Writes 6 x 2 x 3 = 36 pictures, with names such as editon0, editon0hover and editoff3down.
    // For buttons 1 to 4 the on and off files have the same content, so every button has a full
    // set of names.
    for (int i = 0; i < 6; ++i)
        for (bool on : {true, false})
            for (Face face : {kNormal, kHover, kDown})
                if (!save(editButton(buttons[i], on && (i == 0 || i == 5), face), folder,
                          QStringLiteral("edit%1%2%3")
                              .arg(on ? "on" : "off")
                              .arg(i)
                              .arg(faceSuffix(face))))
                    return false;
    return true;
}

bool saveBars(const QString& folder) {
    // The order gives toolbase0 to toolbase5, from the left end to the right end, with the wiping
    // face last.
    const QImage parts[] = {toolLeftEnd(), toolPiece(56),  toolButtonsEnd(),
                            toolPiece(64), toolRightEnd(), toolBack()};
    // One loop serves both sets because each has six pictures. If either count changes, the loops
    // must be split, as backTile is written for 0 to 5.
    for (int i = 0; i < 6; ++i) {
        if (!save(parts[i], folder, QStringLiteral("toolbase%1").arg(i)) ||
            !save(backTile(i), folder, QStringLiteral("backtile%1").arg(i)))
            return false;
    }
    return save(cmdBase(), folder, QStringLiteral("cmdbase"));
}

// ---- the entry card's picture buttons -------------------------------------------

// A picture button of the entry card: 0 raised, 1 pressed, 2 unavailable.
QImage cardButton(int w, int h, int face,
                  const std::function<void(QPainter&, const QRectF&)>& draw) {
    QImage image = canvas(w, h);
    QPainter p(&image);
    antialias(p);
    const QRectF box = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(face == 1 ? kBarDark : kTabShade, 1));
    // The pressed face uses the darker tab shade, the unavailable one a neutral grey, and the
    // raised one the normal tab face.
    p.setBrush(face == 1 ? kTabShade : face == 2 ? QColor(236, 236, 236) : kTabFace);
    p.drawRoundedRect(box, 3, 3);
    const double shift = face == 1 ? 1 : 0;
    // Set after the box is drawn, so the frame keeps its full strength and just the picture or
    // caption on it turns pale.
    if (face == 2) p.setOpacity(0.35);
    // The drawing gets the button less 2 pixels on each side: 44 x 18 on a 48 x 22 button. When
    // pressed, this area moves by one pixel but keeps its size.
    draw(p, QRectF(2 + shift, 2 + shift, w - 4, h - 4));
    return image;
}

// Sets its own pen and font but leaves the opacity alone, so a caption on an unavailable button
// comes out pale.
void caption(QPainter& p, const QRectF& r, const char* text) {
    p.setPen(kInk);
    p.setFont(labelFont(12));
    p.drawText(r, Qt::AlignCenter, QString::fromUtf8(text));
}

// Text on a transparent ground, without a frame. At 11 pixels a character the 308 pixels hold 28
// full-width characters; a longer hint would be cut off.
QImage cardHint(const char* text) {
    QImage image = canvas(308, 16);
    QPainter p(&image);
    antialias(p);
    p.setPen(kBarDark);
    p.setFont(labelFont(11));
    p.drawText(QRectF(0, 0, 308, 16), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(text));
    return image;
}

bool saveCardButtons(const QString& folder) {
    auto square = [](const Pictogram& draw) {
        // Pictograms expect a square box, while a button's area is wider than high. This centres a
        // square across it: an area of 28 x 18 starting at x = 2 gives an 18-pixel square starting
        // at x = 7. The pictogram is captured by value because the returned function outlives the
        // parameter.
        return [draw](QPainter& p, const QRectF& r) {
            const double side = std::min(r.width(), r.height());
            draw(p, QRectF(r.center().x() - side / 2, r.top(), side, side));
        };
    };
    for (int face = 0; face < 3; ++face) {
        // The tax, calculator and calendar buttons get just the raised and pressed faces. Only
        // cardbikou is also written for face 2, which makes nine button pictures in all.
        const bool twoFaced = face < 2;
        if (twoFaced &&
            (!save(cardButton(48, 22, face,
                              [](QPainter& p, const QRectF& r) { caption(p, r, "外税"); }),
                   folder, QStringLiteral("cardtax%1").arg(face)) ||
             !save(cardButton(32, 22, face, square(calculator)), folder,
                   QStringLiteral("cardcalc%1").arg(face)) ||
             !save(cardButton(32, 22, face, square(calendarCheck)), folder,
                   QStringLiteral("cardcal%1").arg(face))))
            return false;
        if (!save(cardButton(52, 22, face,
                             [](QPainter& p, const QRectF& r) { caption(p, r, "登録"); }),
                  folder, QStringLiteral("cardbikou%1").arg(face)))
            return false;
    }
    // Reached when all the buttons were written; the two hints have one face each, and the number
    // tells the texts apart.
    return save(cardHint("左の一覧から費目をクリックして選んでください"), folder,
                QStringLiteral("cardhint0")) &&
           save(cardHint("費目名をクリックすると、その費目が入力されます"), folder,
                QStringLiteral("cardhint1"));
}

}  // namespace

// Entry point for main, which calls it after its own pictures are written. The folder must exist
// by then, and a QGuiApplication must be alive because many of the pictures contain text. Each
// group draws its pictures in memory and hands them to save, which reports a failure on stderr;
// the first false ends the whole chain and is passed back, so main can return an error.
bool paintViewPictures(const QString& folder) {
    return save(treeClosed(), folder, QStringLiteral("treeclosed")) &&
           save(treeOpen(), folder, QStringLiteral("treeopen")) &&
           save(treeLeaf(), folder, QStringLiteral("treeleaf")) &&
           save(option(true), folder, QStringLiteral("opton")) &&
           save(option(false), folder, QStringLiteral("optoff")) && saveToolIcons(folder) &&
           saveEditButtons(folder) && saveBars(folder) && saveCardButtons(folder);
}

}  // namespace skin
