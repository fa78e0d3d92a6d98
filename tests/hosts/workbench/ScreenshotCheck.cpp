// Checks a screenshot of the workbench: a picture of a main window's size that is not blank,
// whose left part (where the Kavrin window docks) holds drawing of its own.
#include <QGuiApplication>
#include <QImage>
#include <QSet>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kavrin_screenshot_check FILE.png\n");
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "%s: not a picture\n", argv[1]);
        return 1;
    }
    if (image.width() < 800 || image.height() < 500) {
        std::fprintf(stderr, "%s: %dx%d is too small for the main window\n", argv[1], image.width(), image.height());
        return 1;
    }
    auto colours = [&](const QRect& area) {
        QSet<QRgb> seen;
        for (int y = area.top(); y <= area.bottom(); y += 2)
            for (int x = area.left(); x <= area.right(); x += 2)
                seen.insert(image.pixel(x, y));
        return seen.size();
    };
    const int whole = static_cast<int>(colours(image.rect()));
    const int left = static_cast<int>(colours(QRect(0, 60, 280, image.height() - 120)));
    std::printf("%dx%d, %d colours, %d in the left dock\n", image.width(), image.height(), whole, left);
    if (whole < 32 || left < 8) {
        std::fprintf(stderr, "%s looks blank\n", argv[1]);
        return 1;
    }
    return 0;
}
