#pragma once

#include <QColor>
#include <QWidget>

// A filled rectangle or diamond with a one-pixel border: the coloured bars of the editor's tool
// column and the pointer of its entry box.
class Shape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor brushColor READ brushColor WRITE setBrushColor)
    Q_PROPERTY(QColor penColor READ penColor WRITE setPenColor)
    Q_PROPERTY(bool diamond READ diamond WRITE setDiamond)

public:
    explicit Shape(QWidget* parent = nullptr);

    QColor brushColor() const { return m_brush; }
    QColor penColor() const { return m_pen; }
    bool diamond() const { return m_diamond; }
    void setBrushColor(const QColor& color);
    void setPenColor(const QColor& color);
    void setDiamond(bool diamond);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_brush = Qt::white;
    QColor m_pen = Qt::black;
    bool m_diamond = false;
};
