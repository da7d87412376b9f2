// Builds the user manual: the Markdown chapters of doc/manual, in file-name
// order, with their pictures, laid out on A4 pages and written as a PDF.
//
//   makemanual OUTPUT.pdf SOURCE_DIR VERSION
//
// What comes before the first chapter heading ("# ") is the title page. Level
// 1 and 2 headings are numbered ("3.", "3.2.") and listed with their pages in
// the contents; every chapter starts on a new page. A picture is scaled down
// to the width of the text when wider and centred.

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cstdio>
#include <cstdlib>

namespace {

// The layout works in units of 1/96 inch; A4 with these margins (mm).
constexpr qreal kDpi = 96.0;
constexpr qreal kMarginSide = 20, kMarginTop = 18, kMarginBottom = 22;
const QString kFamily = QStringLiteral("Liberation Sans");

qreal mm(qreal v)
{
    return v / 25.4 * kDpi;
}

void fail(const QString &text)
{
    std::fprintf(stderr, "makemanual: %s\n", qPrintable(text));
    std::exit(1);
}

QString readSources(const QString &dir)
{
    const QFileInfoList files = QDir(dir).entryInfoList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        fail(QStringLiteral("no chapters in %1").arg(dir));
    QString text;
    for (const QFileInfo &f : files) {
        QFile file(f.filePath());
        if (!file.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read %1").arg(f.filePath()));
        text += QString::fromUtf8(file.readAll()) + QStringLiteral("\n\n");
    }
    return text;
}

QTextCharFormat sized(qreal points, bool bold)
{
    QTextCharFormat f;
    f.setFontFamily(kFamily);
    f.setFontPointSize(points);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

// Pictures come from the source folder by their relative name; one that is
// missing stops the build, so a broken reference never reaches the manual.
void placePictures(QTextDocument &doc, const QString &dir, qreal textWidth)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        bool hasPicture = false;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.charFormat().isImageFormat())
                continue;
            QTextImageFormat img = frag.charFormat().toImageFormat();
            const QString name = img.name();
            QImage image(QDir(dir).filePath(name));
            if (image.isNull())
                fail(QStringLiteral("missing picture %1").arg(name));
            doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
            // Screenshots are at screen size: shown at 2/3 of it, at most the
            // width of the text.
            qreal w = image.width() * 0.66;
            if (w > textWidth)
                w = textWidth;
            img.setWidth(w);
            img.setHeight(image.height() * w / image.width());
            QTextCursor c(&doc);
            c.setPosition(frag.position());
            c.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(img);
            hasPicture = true;
        }
        if (hasPicture) {
            QTextCursor c(b);
            QTextBlockFormat bf = b.blockFormat();
            bf.setAlignment(Qt::AlignHCenter);
            bf.setTopMargin(6);
            bf.setBottomMargin(2);
            bf.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            c.setBlockFormat(bf);
        }
    }
}

void styleTables(QTextFrame *frame)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child)) {
            QTextTableFormat f = table->format();
            f.setBorder(0.7);
            f.setBorderBrush(QColor(90, 90, 90));
            f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            f.setBorderCollapse(true);
            f.setCellPadding(3);
            f.setCellSpacing(0);
            f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            f.setHeaderRowCount(1);
            table->setFormat(f);
            // A light grid: every cell gets its own thin border.
            for (int row = 0; row < table->rows(); ++row)
                for (int col = 0; col < table->columns(); ++col) {
                    QTextTableCell cell = table->cellAt(row, col);
                    QTextTableCellFormat cf = cell.format().toTableCellFormat();
                    cf.setBorder(0.5);
                    cf.setBorderBrush(QColor(150, 150, 150));
                    cf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                    cell.setFormat(cf);
                }
            for (int col = 0; col < table->columns(); ++col) {
                QTextTableCell cell = table->cellAt(0, col);
                QTextTableCellFormat cf = cell.format().toTableCellFormat();
                cf.setBackground(QColor(230, 230, 230));
                cell.setFormat(cf);
                QTextCursor c = cell.firstCursorPosition();
                c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                QTextCharFormat bold;
                bold.setFontWeight(QFont::Bold);
                c.mergeCharFormat(bold);
            }
        }
        styleTables(child);
    }
}

struct Heading
{
    int level;
    QString number;
    QTextBlock block;
};

// Numbers the headings, gives every kind of block its font and spacing and
// returns the level 1 and 2 headings for the contents.
QList<Heading> styleBlocks(QTextDocument &doc)
{
    QList<Heading> headings;
    int chapter = 0, section = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        QTextBlockFormat bf = b.blockFormat();
        const int level = bf.headingLevel();
        if (level == 0) {
            bf.setTopMargin(bf.topMargin() > 0 ? 4 : 2);
            bf.setBottomMargin(4);
            c.setBlockFormat(bf);
            continue;
        }
        QString number;
        if (level == 1) {
            number = QStringLiteral("%1. ").arg(++chapter);
            section = 0;
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        } else if (level == 2) {
            number = QStringLiteral("%1.%2. ").arg(chapter).arg(++section);
        }
        bf.setTopMargin(level == 1 ? 0 : 12);
        bf.setBottomMargin(level == 1 ? 14 : 6);
        c.setBlockFormat(bf);
        c.movePosition(QTextCursor::StartOfBlock);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.mergeCharFormat(sized(level == 1 ? 18 : level == 2 ? 14 : 12, true));
        if (!number.isEmpty()) {
            c.movePosition(QTextCursor::StartOfBlock);
            c.insertText(number);
        }
        if (level <= 2)
            headings.append({level, number, b});
    }
    return headings;
}

// The title page (what stands before the first chapter) and the contents
// page after it. Returns the blocks that will hold the page numbers.
QList<QTextBlock> frontMatter(QTextDocument &doc, const QList<Heading> &headings, const QString &version,
                              qreal textWidth)
{
    const QTextBlock first = doc.begin();
    QTextCursor c(&doc);
    // Title lines: centred, the first one large.
    int line = 0;
    for (QTextBlock b = first; b.isValid() && b.blockFormat().headingLevel() == 0; b = b.next()) {
        QTextCursor bc(b);
        QTextBlockFormat bf = b.blockFormat();
        bf.setAlignment(Qt::AlignHCenter);
        bf.setTopMargin(18);
        bc.setBlockFormat(bf);
        bc.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        bc.mergeCharFormat(sized(line == 0 ? 26 : 15, line == 0));
        ++line;
    }
    // The title stands lower on its page: an empty block above it (the top
    // margin of a page's first block would be dropped).
    c.movePosition(QTextCursor::Start);
    c.insertBlock();
    QTextBlockFormat space;
    space.setBottomMargin(mm(55));
    QTextCursor(doc.begin()).setBlockFormat(space);

    // The version line ends the title page and the contents follow on a page
    // of their own, both after the title's last block: the first chapter's
    // heading block stays as it is.
    if (headings.isEmpty() || !headings.first().block.previous().isValid())
        fail(QStringLiteral("the manual needs a title before its first chapter"));
    const QTextBlock last = headings.first().block.previous();
    c.setPosition(last.position() + last.length() - 1);
    QTextBlockFormat versionFormat;
    versionFormat.setAlignment(Qt::AlignHCenter);
    versionFormat.setTopMargin(mm(60));
    c.insertBlock(versionFormat, sized(13, false));
    c.insertText(QStringLiteral("Версия %1").arg(version));

    QTextBlockFormat titleFormat;
    titleFormat.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    titleFormat.setBottomMargin(14);
    c.insertBlock(titleFormat, sized(18, true));
    c.insertText(QStringLiteral("Содержание"));

    QList<QTextBlock> numberBlocks;
    for (const Heading &h : headings) {
        QTextBlockFormat entry;
        entry.setLeftMargin(h.level == 1 ? 0 : 22);
        entry.setTopMargin(h.level == 1 ? 7 : 1);
        entry.setTabPositions({QTextOption::Tab(textWidth - 1 - entry.leftMargin(), QTextOption::RightTab)});
        c.insertBlock(entry, sized(h.level == 1 ? 11.5 : 10.5, h.level == 1));
        QString text = h.block.text();
        c.insertText(text + QStringLiteral("\t000"));
        numberBlocks.append(c.block());
    }
    return numberBlocks;
}

int pageOf(QTextDocument &doc, const QTextBlock &b)
{
    const QRectF r = doc.documentLayout()->blockBoundingRect(b);
    return int(r.top() / doc.pageSize().height()) + 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // Fonts and pictures need a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        fail(QStringLiteral("usage: makemanual OUTPUT.pdf SOURCE_DIR VERSION"));
    const QString output = args[1], dir = args[2], version = args[3];

    QPdfWriter pdf(output + QStringLiteral(".part"));
    pdf.setResolution(int(kDpi));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setTitle(QStringLiteral("ПК Калимар-4.0. Руководство пользователя"));
    pdf.setCreator(QStringLiteral("ПК Калимар-4.0"));
    const QSizeF page(pdf.width(), pdf.height());
    const qreal textWidth = page.width() - 2 * mm(kMarginSide);

    QTextDocument doc;
    doc.setDefaultFont(QFont(kFamily, 11));
    doc.setMarkdown(readSources(dir), QTextDocument::MarkdownDialectGitHub);

    // Every change is made before the document gets its pages: a paginated
    // document would be laid out again after each one.
    placePictures(doc, dir, textWidth);
    styleTables(doc.rootFrame());
    const QList<Heading> headings = styleBlocks(doc);
    const QList<QTextBlock> numbers = frontMatter(doc, headings, version, textWidth);

    doc.documentLayout()->setPaintDevice(&pdf);
    QTextFrameFormat root = doc.rootFrame()->frameFormat();
    root.setLeftMargin(mm(kMarginSide));
    root.setRightMargin(mm(kMarginSide));
    root.setTopMargin(mm(kMarginTop));
    root.setBottomMargin(mm(kMarginBottom));
    doc.rootFrame()->setFrameFormat(root);
    doc.setPageSize(page);

    // The contents hold a placeholder of three digits, so filling in the real
    // numbers moves nothing; they go in as one change.
    QList<int> headingPages;
    for (const Heading &h : headings)
        headingPages << pageOf(doc, h.block);
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    for (int i = 0; i < headings.size(); ++i) {
        QTextCursor c(numbers[i]);
        c.movePosition(QTextCursor::EndOfBlock);
        c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 3);
        c.insertText(QString::number(headingPages[i]));
    }
    edit.endEditBlock();

    QPainter painter;
    if (!painter.begin(&pdf))
        fail(QStringLiteral("cannot write %1").arg(output));
    const int pages = doc.pageCount();
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            pdf.newPage();
        painter.save();
        painter.translate(0, -p * page.height());
        const QRectF area(0, p * page.height(), page.width(), page.height());
        painter.setClipRect(area);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = area;
        doc.documentLayout()->draw(&painter, ctx);
        painter.restore();
        if (p > 0) {
            painter.setFont(QFont(kFamily, 9));
            painter.setPen(QColor(80, 80, 80));
            painter.drawText(QRectF(0, page.height() - mm(kMarginBottom) + mm(6), page.width(), mm(8)),
                             Qt::AlignHCenter | Qt::AlignTop, QString::number(p + 1));
        }
    }
    painter.end();

    // Only a complete file takes the manual's name.
    QFile::remove(output);
    if (!QFile::rename(output + QStringLiteral(".part"), output))
        fail(QStringLiteral("cannot write %1").arg(output));
    return 0;
}
