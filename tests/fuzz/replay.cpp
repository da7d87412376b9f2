// Runs the fuzzing harness without the fuzzer: over the synthesised seeds and
// over every file or folder named on the command line (the kept crash files).
// With --write-seeds DIR it writes the seeds there for a fuzzing run instead.
#include "tests/fuzz/seeds.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

void run(const QString &name, const QByteArray &bytes)
{
    std::printf("%s (%d bytes)\n", qPrintable(name), bytes.size());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
}

bool runFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    run(path, file.readAll());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    if (args.size() == 2 && args[0] == QLatin1String("--write-seeds")) {
        const QDir dir(args[1]);
        if (!dir.mkpath(QStringLiteral(".")))
            return 1;
        for (const auto &seed : OldArchiveSeeds::all()) {
            QFile out(dir.filePath(seed.first));
            if (!out.open(QIODevice::WriteOnly) || out.write(seed.second) != seed.second.size())
                return 1;
        }
        return 0;
    }

    for (const auto &seed : OldArchiveSeeds::all())
        run(QStringLiteral("seed ") + seed.first, seed.second);
    bool ok = true;
    for (const QString &arg : args) {
        const QFileInfo info(arg);
        if (info.isDir()) {
            for (const QFileInfo &f : QDir(arg).entryInfoList(QDir::Files, QDir::Name))
                ok = runFile(f.filePath()) && ok;
        } else {
            ok = runFile(arg) && ok;
        }
    }
    return ok ? 0 : 1;
}
