/*
 * A widget that draws a one-pixel-bordered rectangle, or an antialiased diamond, in its colours.
 * Each setter stores its value and schedules a repaint.
 */
#include "Shape.h"

#include <QPainter>
#include <QPolygonF>

Shape::Shape(QWidget* parent) : QWidget(parent) {
    // Mouse events pass through to the widgets beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::setBrushColor(const QColor& color) {
    m_brush = color;
    update();
}

void Shape::setPenColor(const QColor& color) {
    m_pen = color;
    update();
}

void Shape::setDiamond(bool diamond) {
    m_diamond = diamond;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(m_pen, 1));
    painter.setBrush(m_brush);
    if (!m_diamond) {
        // The half-pixel offsets and one-pixel shrink keep the whole border inside the widget.
        painter.drawRect(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = width() - 1.0;
    const qreal h = height() - 1.0;
    const QPolygonF diamond{QPointF(0.5 + w / 2, 0.5), QPointF(0.5 + w, 0.5 + h / 2),
                            QPointF(0.5 + w / 2, 0.5 + h), QPointF(0.5, 0.5 + h / 2)};
    painter.drawPolygon(diamond);
}
