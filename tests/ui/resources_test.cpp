// The compiled-in artwork: every picture the windows load by name must be
// present and actually draw something, since a missing or unparsable SVG only
// shows up as an empty button.
#include <QColor>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QSize>
#include <QSvgRenderer>
#include <QtTest>

namespace {

QImage renderSvg(const QString& path, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

int opaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) ++count;
        }
    }
    return count;
}

bool rowIsTransparent(const QImage& image, int y) {
    for (int x = 0; x < image.width(); ++x) {
        if (qAlpha(image.pixel(x, y)) != 0) return false;
    }
    return true;
}

}  // namespace

class TestResources : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        // Qt's SVG parser reports a dangling reference (a gradient id, say)
        // only as a warning and draws on.
        QTest::failOnWarning(QRegularExpression(".*"));
    }

    void artworkIsCompiledIn_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("viewBox");
        const QSize icon(32, 32);
        QTest::newRow("new") << ":/icons/new.svg" << icon;
        QTest::newRow("open") << ":/icons/open.svg" << icon;
        QTest::newRow("save") << ":/icons/save.svg" << icon;
        QTest::newRow("convert") << ":/icons/convert.svg" << icon;
        QTest::newRow("info") << ":/icons/info.svg" << icon;
        QTest::newRow("exit") << ":/icons/exit.svg" << icon;
        QTest::newRow("app") << ":/icons/app.svg" << icon;
        QTest::newRow("about icon") << ":/icons/about.svg" << icon;
        QTest::newRow("pointer") << ":/cursors/pointer.svg" << icon;
        QTest::newRow("about picture") << ":/images/about.svg" << QSize(358, 111);
    }

    void artworkIsCompiledIn() {
        QFETCH(QString, path);
        QFETCH(QSize, viewBox);

        QVERIFY2(QFile::exists(path), qPrintable(path + " is not among the resources"));
        QSvgRenderer renderer(path);
        QVERIFY2(renderer.isValid(), qPrintable(path + " does not parse as SVG"));
        QCOMPARE(renderer.viewBox().size(), viewBox);

        // Through QIcon, as the windows load it: an unlinked resource or a
        // missing SVG plugin gives a null pixmap even when the icon is not null.
        const QImage image = QIcon(path).pixmap(viewBox).toImage();
        QVERIFY2(!image.isNull(), qPrintable(path + " renders to no pixmap"));
        QCOMPARE(image.size(), viewBox);
        QVERIFY2(opaquePixels(image) > 0, qPrintable(path + " renders fully transparent"));
    }

    // The window and About icons are also shown in title bars and lists.
    void smallIconsStillDraw_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("app") << ":/icons/app.svg";
        QTest::newRow("about icon") << ":/icons/about.svg";
    }

    void smallIconsStillDraw() {
        QFETCH(QString, path);
        const QImage image = QIcon(path).pixmap(16, 16).toImage();
        QCOMPARE(image.size(), QSize(16, 16));
        // More than a speck: at least a quarter of the 16 x 16 is covered.
        QVERIFY2(opaquePixels(image) >= 64, qPrintable(path + " vanishes at 16 x 16"));
    }

    // The window code places the cursor's hot spot at (12, 1): the fingertip
    // must be exactly there, as the topmost outline pixel.
    void pointerTipIsTheHotSpot() {
        const QImage image = renderSvg(":/cursors/pointer.svg", QSize(32, 32));
        QVERIFY2(rowIsTransparent(image, 0), "something is drawn above the fingertip");
        const QColor tip = image.pixelColor(12, 1);
        QVERIFY2(tip.alpha() > 128, "no opaque pixel at the hot spot (12, 1)");
        QVERIFY2(tip.lightness() < 64, "the hot spot pixel is not part of the dark outline");
        for (int x = 0; x < 32; ++x) {
            if (qAlpha(image.pixel(x, 1)) > 128) {
                QVERIFY2(qAbs(x - 12) <= 1,
                         qPrintable(QString("tip row reaches column %1").arg(x)));
            }
        }
    }

    void pointerIsOutlinedWhiteOnClear() {
        const QImage image = renderSvg(":/cursors/pointer.svg", QSize(32, 32));
        int white = 0;
        int black = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() < 255) continue;
                if (c.lightness() > 240) ++white;
                if (c.lightness() < 16) ++black;
            }
        }
        QVERIFY2(white > 50, "the pointer has no white fill");
        QVERIFY2(black > 50, "the pointer has no black outline");
        for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)}) {
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
        }
    }
};

QTEST_MAIN(TestResources)
#include "resources_test.moc"
