// Images of the skinned controls: bitmap button faces, drop-down faces, level
// meter cells, PNG button faces and the message box icons.
//
// Every image here is a single frame drawn whole: the controls stretch a face
// to their size (a button normally takes its face's size), so none has fixed
// corners. The skin is dark slate blue around hue 225.

#include "tools/imagegen/ImageRegistry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

QColor Hsl(int hue, int saturation, int lightness) { return QColor::fromHsl(hue, saturation, lightness); }

QImage Blank(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A rounded face with a vertical gradient, a one-pixel border and a light
// line under the top edge. Opaque at every pixel so stretching stays clean.
QImage Face(int width, int height, QColor top, QColor bottom, QColor border) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(border);
    QPainter painter(&image);
    QLinearGradient gradient(0, 1, 0, height - 1);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(QRect(1, 1, width - 2, height - 2), gradient);
    painter.setPen(top.lighter(135));
    painter.drawLine(2, 1, width - 3, 1);
    return image;
}

// Dialog button, 82 x 23: at rest and lit (pointer over it, or toggle on).
QImage ButtonFace() { return Face(82, 23, Hsl(225, 90, 92), Hsl(225, 100, 48), Hsl(225, 80, 28)); }
QImage ButtonFaceLit() { return Face(82, 23, Hsl(190, 150, 110), Hsl(200, 170, 62), Hsl(205, 120, 40)); }

// Drop-down selector, 90 x 20: the text area and, in the right 20 pixels, a
// separator and the arrow.
QImage DropDownFace(bool hot) {
    QImage image = hot ? Face(90, 20, Hsl(225, 100, 110), Hsl(225, 110, 62), Hsl(205, 140, 90))
                       : Face(90, 20, Hsl(225, 90, 78), Hsl(225, 100, 42), Hsl(225, 80, 28));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Hsl(225, 60, 26));
    painter.drawLine(QPointF(69.5, 3), QPointF(69.5, 16));
    painter.setPen(Qt::NoPen);
    painter.setBrush(hot ? QColor(255, 255, 255) : Hsl(225, 40, 215));
    painter.drawPolygon(QPolygonF({QPointF(74, 8), QPointF(86, 8), QPointF(80, 13)}));
    return image;
}

// Level-meter cell, 16 x 8: one unlit colour and three lit ranges.
QImage MeterCell(QColor colour) {
    QImage image(16, 8, QImage::Format_ARGB32);
    image.fill(Hsl(225, 60, 18));
    QPainter painter(&image);
    QLinearGradient gradient(0, 1, 0, 7);
    gradient.setColorAt(0, colour.lighter(130));
    gradient.setColorAt(1, colour);
    painter.fillRect(QRect(1, 1, 14, 6), gradient);
    return image;
}

// PNG push button, 100 x 32, with transparent rounded corners.
QImage PngButton(QColor top, QColor bottom, QColor border) {
    QImage image = Blank(100, 32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, 32);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.setPen(QPen(border, 1));
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 99, 31), 6, 6);
    return image;
}

// Two-state lamp, 20 x 20: a dark ring, dim or lit in the middle.
QImage Lamp(bool on) {
    QImage image = Blank(20, 20);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient gradient(QPointF(8, 8), 9);
    gradient.setColorAt(0, on ? QColor(190, 255, 200) : Hsl(225, 40, 90));
    gradient.setColorAt(1, on ? QColor(20, 170, 60) : Hsl(225, 60, 40));
    painter.setPen(QPen(Hsl(225, 60, 20), 1.5));
    painter.setBrush(gradient);
    painter.drawEllipse(QRectF(1.5, 1.5, 17, 17));
    return image;
}

// Message box icons, 32 x 32: a coloured disc or triangle with a white mark.
QImage DiscIcon(QColor colour) {
    QImage image = Blank(32, 32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient gradient(QPointF(12, 10), 22);
    gradient.setColorAt(0, colour.lighter(150));
    gradient.setColorAt(1, colour);
    painter.setPen(QPen(colour.darker(160), 1));
    painter.setBrush(gradient);
    painter.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    return image;
}

QImage ErrorIcon() {
    QImage image = DiscIcon(QColor(200, 30, 30));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(11, 11), QPointF(21, 21));
    painter.drawLine(QPointF(21, 11), QPointF(11, 21));
    return image;
}

QImage QuestionIcon() {
    QImage image = DiscIcon(Hsl(225, 160, 110));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    QPainterPath hook;
    hook.moveTo(11.5, 12.5);
    hook.cubicTo(11.5, 6.5, 20.5, 6.5, 20.5, 12);
    hook.cubicTo(20.5, 15.5, 16, 15.5, 16, 19.5);
    painter.drawPath(hook);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(16, 24.5), 2, 2);
    return image;
}

QImage WarningIcon() {
    QImage image = Blank(32, 32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 2, 0, 30);
    gradient.setColorAt(0, QColor(255, 226, 90));
    gradient.setColorAt(1, QColor(230, 170, 20));
    painter.setPen(QPen(QColor(150, 100, 0), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(gradient);
    painter.drawPolygon(QPolygonF({QPointF(16, 2.5), QPointF(30, 28.5), QPointF(2, 28.5)}));
    painter.setPen(QPen(QColor(40, 30, 10), 3.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(16, 11), QPointF(16, 19));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 30, 10));
    painter.drawEllipse(QPointF(16, 24), 1.8, 1.8);
    return image;
}

QImage InformationIcon() {
    QImage image = DiscIcon(Hsl(225, 170, 120));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(16, 9.5), 2.2, 2.2);
    painter.drawRoundedRect(QRectF(14, 13.5, 4, 11), 1.5, 1.5);
    return image;
}

const imagegen::ImageFamily kControlImages{{
    {"BUTTON_FACE.png", [] { return ButtonFace(); }},
    {"BUTTON_FACE_LIT.png", [] { return ButtonFaceLit(); }},
    {"DROPDOWN_FACE.png", [] { return DropDownFace(false); }},
    {"DROPDOWN_FACE_HOT.png", [] { return DropDownFace(true); }},
    {"METER_CELL_OFF.png", [] { return MeterCell(QColor::fromHsl(225, 50, 45)); }},
    {"METER_CELL_GREEN.png", [] { return MeterCell(QColor(30, 200, 70)); }},
    {"METER_CELL_YELLOW.png", [] { return MeterCell(QColor(235, 200, 30)); }},
    {"METER_CELL_RED.png", [] { return MeterCell(QColor(225, 40, 40)); }},
    {"PNG_BUTTON_NORMAL.png",
     [] { return PngButton(Hsl(225, 90, 92), Hsl(225, 100, 48), Hsl(225, 80, 28)); }},
    // The normal face in green: pressed and hovered panel buttons, and the lit status button.
    {"PNG_BUTTON_PRESSED.png",
     [] { return PngButton(Hsl(135, 110, 95), Hsl(135, 140, 48), Hsl(135, 90, 28)); }},
    {"PNG_BUTTON_HOVER.png",
     [] { return PngButton(Hsl(225, 100, 115), Hsl(225, 110, 62), Hsl(205, 140, 90)); }},
    {"PNG_LAMP_OFF.png", [] { return Lamp(false); }},
    {"PNG_LAMP_ON.png", [] { return Lamp(true); }},
    {"MSG_ICON_ERROR.png", [] { return ErrorIcon(); }},
    {"MSG_ICON_QUESTION.png", [] { return QuestionIcon(); }},
    {"MSG_ICON_WARNING.png", [] { return WarningIcon(); }},
    {"MSG_ICON_INFORMATION.png", [] { return InformationIcon(); }},
}};

}  // namespace
