// The help window: where it finds the guide of an installed program, and that it renders the
// guide with its pictures.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "QtWarnings.h"
#include "ui/HelpWindow.h"

using orvane::ui::HelpWindow;

namespace {

void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

}  // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { orvane::test::failOnQtWarnings(); }
    void findsTheGuideOfTheInstallationAboveTheProgram();
    void rendersTheGuideAndNamesAMissingPicture();
};

void HelpWindowTest::findsTheGuideOfTheInstallationAboveTheProgram() {
    QTemporaryDir prefix;
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    QCOMPARE(HelpWindow::guidePathFrom(bin), QString());
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/doc/orvane")));
    const QString guide = prefix.filePath(QStringLiteral("share/doc/orvane/workflow.md"));
    writeText(guide, "# Guide\n");
    QCOMPARE(HelpWindow::guidePathFrom(bin), QFileInfo(guide).canonicalFilePath());
    // This test program of the build tree: the copy two folders up.
    QVERIFY(HelpWindow::guidePath().endsWith(QStringLiteral("/share/doc/orvane/workflow.md")));
}

void HelpWindowTest::rendersTheGuideAndNamesAMissingPicture() {
    QTemporaryDir dir;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(dir.filePath(QStringLiteral("there.png"))));
    const QString guide = dir.filePath(QStringLiteral("guide.md"));
    writeText(guide,
              "# Open report file\n\nPress **Open report**.\n\n![Shown](there.png)\n\n"
              "![Lost](gone.png)\n");
    HelpWindow window;
    QVERIFY(!window.showGuide(dir.filePath(QStringLiteral("none.md"))));
    QVERIFY(window.showGuide(guide));
    QVERIFY(window.browser()->toPlainText().contains(QStringLiteral("Press Open report.")));
    QCOMPARE(window.missingPictures(), QStringList{QStringLiteral("gone.png")});

    // The real guide: every picture it shows is beside it.
    QVERIFY(window.showGuide(HelpWindow::guidePath()));
    QCOMPARE(window.missingPictures(), QStringList());
}

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
