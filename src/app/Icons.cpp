/*
 * Draws the application icon and the toolbar pictures at run time with QPainter on transparent
 * pixmaps. Each picture starts from Blank, and the chart motif is shared by the icon and the
 * convert button through DrawChartToTable, which draws in a 16 x 15 box and is scaled for larger
 * sizes. AppIcon builds the icon at two sizes, and ToolbarIcon chooses a picture by command id.
 */
#include "app/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "res/Resource.h"

namespace ordinaut {

namespace {

// A QPixmap's pixels are undefined until filled, so the fill gives every picture a transparent
// ground and unpainted pixels stay see-through.
QPixmap Blank(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The chart motif shared by the icon and the convert button: axes, a blue curve, a green
// arrow and a table sheet, drawn in a 16 x 15 box scaled by `scale`.
void DrawChartToTable(QPainter& painter, qreal scale) {
    // The scale is set before any drawing, so every coordinate below is in the 16 x 15 box. At
    // scale 2 on a 32 x 32 pixmap the box covers 32 x 30, which leaves the bottom two rows empty.
    painter.scale(scale, scale);
    painter.setPen(QPen(Qt::black, 1));
    // The half-pixel offsets centre a 1-wide line on pixel centres, so with antialiasing it fills
    // exactly one column or row instead of blurring over two.
    painter.drawLine(QPointF(1.5, 1), QPointF(1.5, 10.5));
    painter.drawLine(QPointF(1.5, 10.5), QPointF(8, 10.5));
    QPainterPath curve;
    curve.moveTo(2.5, 9);
    // The curve runs from (2.5, 9) near the bottom of the axes to (7.5, 2.5) near the top, inside
    // the 8-wide plot.
    curve.cubicTo(4, 2, 5.5, 8, 7.5, 2.5);
    painter.setPen(QPen(QColor(0, 0, 255), 1.2));
    painter.drawPath(curve);
    painter.setPen(QPen(QColor(0, 160, 0), 1.2));
    // The arrow is a shaft and two heads that all meet at the tip (10, 12.5), below the plot and
    // pointing at the sheet.
    painter.drawLine(QPointF(6.5, 12.5), QPointF(10, 12.5));
    painter.drawLine(QPointF(8.5, 11), QPointF(10, 12.5));
    painter.drawLine(QPointF(8.5, 14), QPointF(10, 12.5));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    // The sheet spans 10.5..15.5 by 3.5..11.5 and is filled white so the lines behind it are
    // hidden.
    painter.drawRect(QRectF(10.5, 3.5, 5, 8));
    // y takes 5, 7 and 9, giving three table rules at 5.5, 7.5 and 9.5 inside the sheet.
    for (int y = 5; y <= 10; y += 2) {
        painter.drawLine(QPointF(11, y + 0.5), QPointF(15, y + 0.5));
    }
}

QPixmap OpenPicture() {
    QPixmap pixmap = Blank(16, 15);
    QPainter painter(&pixmap);
    painter.setPen(QColor(128, 96, 0));
    painter.setBrush(QColor(255, 220, 64));
    painter.drawRect(1, 5, 11, 8);
    painter.setBrush(QColor(255, 240, 128));
    // The lighter polygon is the open front flap, drawn over the lower part of the darker folder
    // body.
    painter.drawPolygon(QPolygon({QPoint(1, 13), QPoint(4, 8), QPoint(15, 8), QPoint(12, 13)}));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, so 180 * 16 draws the upper half of the
    // ellipse.
    painter.drawArc(QRect(8, 0, 7, 6), 0, 180 * 16);
    painter.drawLine(15, 3, 13, 2);
    return pixmap;
}

QPixmap ZoomPicture() {
    QPixmap pixmap = Blank(16, 15);
    QPainter painter(&pixmap);
    // Antialiasing is on here and in the chart pictures only; the open, axis and about pictures
    // are drawn with hard pixel edges.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(QColor(200, 230, 255));
    painter.drawEllipse(QRectF(1.5, 1.5, 8, 8));
    painter.setPen(QPen(QColor(96, 64, 0), 2.5));
    painter.drawLine(QPointF(8.5, 8.5), QPointF(14, 13.5));
    return pixmap;
}

QPixmap AxisPicture() {
    QPixmap pixmap = Blank(16, 15);
    QPainter painter(&pixmap);
    painter.setPen(QColor(180, 200, 230));
    // i takes 2, 5, 8, 11 and 14, giving five grid lines each way; the black horizontal axis at y
    // = 11 is drawn over one of them.
    for (int i = 2; i < 16; i += 3) {
        painter.drawLine(i, 0, i, 14);
        painter.drawLine(0, i, 15, i);
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(3, 0, 3, 14);
    painter.drawLine(0, 11, 15, 11);
    return pixmap;
}

QPixmap ConvertPicture() {
    QPixmap pixmap = Blank(16, 15);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawChartToTable(painter, 1.0);
    return pixmap;
}

QPixmap AboutPicture() {
    QPixmap pixmap = Blank(16, 15);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(96, 80, 0));
    // The same glyph is drawn twice: a dark copy one pixel right and down as a shadow, then the
    // yellow one on top.
    painter.drawText(QRect(1, 1, 16, 15), Qt::AlignCenter, QStringLiteral("?"));
    painter.setPen(QColor(255, 220, 0));
    painter.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, QStringLiteral("?"));
    return pixmap;
}

}  // namespace

QIcon AppIcon() {
    QIcon icon;
    // side / 16.0 gives scale 1 for the 16-pixel picture and 2 for the 32-pixel one.
    for (int side : {16, 32}) {
        QPixmap pixmap = Blank(side, side);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        DrawChartToTable(painter, side / 16.0);
        // Painting is ended explicitly before the pixmap is handed to the icon, since the painter
        // would otherwise still be open on it until the end of the loop body.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon ToolbarIcon(int commandId) {
    switch (commandId) {
        case ID_FILE_OPEN:
            return QIcon(OpenPicture());
        case ID_ZOOM:
            return QIcon(ZoomPicture());
        case ID_AXIS_SETUP:
            return QIcon(AxisPicture());
        case ID_CONVERT:
            return QIcon(ConvertPicture());
        case ID_APP_ABOUT:
            return QIcon(AboutPicture());
        // Any other command id gets a null icon, so its button shows no picture.
        default:
            return {};
    }
}

}  // namespace ordinaut
