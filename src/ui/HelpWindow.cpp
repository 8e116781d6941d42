/*
 * Shows a Markdown guide in a separate window and finds the guide's file on disk. The window wraps
 * one text browser: showGuide loads a file into it, and missingPictures then walks the loaded
 * document, so it has something to report only after showGuide. The static path functions need no
 * window.
 */
#include "ui/HelpWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QVBoxLayout>

namespace orvane::ui {

// Qt::Window makes this a top-level window even with a parent, which still owns it.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(titleText());
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setOpenExternalLinks(true);
    browser_->setAccessibleName(tr("User guide"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    resize(900, 760);
}

bool HelpWindow::showGuide(const QString& path) {
    const QFileInfo info(path);
    // Checked before the browser is touched, so a refused path leaves the guide shown before in
    // place.
    if (!info.isFile() || !info.isReadable()) return false;
    // Relative picture names resolve against the guide's own folder.
    browser_->setSearchPaths({info.absolutePath()});
    // The type is given outright, so the file is read as Markdown whatever its suffix.
    browser_->setSource(QUrl::fromLocalFile(info.absoluteFilePath()),
                        QTextDocument::MarkdownResource);
    // An empty file also gives false, though it has by then replaced the previous guide.
    return !browser_->document()->isEmpty();
}

QStringList HelpWindow::missingPictures() const {
    QStringList missing;
    QTextDocument* doc = browser_->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        // A picture in the text is a fragment whose character format is an image format.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QString name = format.toImageFormat().name();
            // Asks the browser itself, so the name is looked up through the search paths that
            // showGuide set.
            const QVariant image = browser_->loadResource(QTextDocument::ImageResource, QUrl(name));
            if (image.isNull()) missing << name;
        }
    }
    return missing;
}

// The first existing file wins: from /opt/orvane/bin the first try is
// /opt/orvane/share/doc/orvane/workflow.md.
QString HelpWindow::guidePathFrom(const QString& programFolder) {
    const QDir dir(programFolder);
    for (const QString& relative : {QStringLiteral("../share/doc/orvane/workflow.md"),
                                    QStringLiteral("../../share/doc/orvane/workflow.md")}) {
        const QString candidate = dir.filePath(relative);
        if (QFileInfo(candidate).isFile()) return QFileInfo(candidate).canonicalFilePath();
    }
    return {};
}

QString HelpWindow::guidePath() { return guidePathFrom(QCoreApplication::applicationDirPath()); }

}  // namespace orvane::ui
