#pragma once
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

// The functions the fuzzers drive with arbitrary bytes: each feeds the bytes to one reader or
// codec of the program and checks what must hold for any input. A broken rule aborts, so that
// libFuzzer keeps the input; the corpus replay of the test suite runs the same functions.
namespace Fuzz {

using Function = void (*)(const std::uint8_t *data, std::size_t size);

struct Target {
    QString name; // also the folder of its corpus under tests/fuzz/corpus
    Function run;
};

const QList<Target> &targets();
Function target(const QString &name); // nullptr when there is none of that name

void notificationReader(const std::uint8_t *data, std::size_t size);
void sheetCell(const std::uint8_t *data, std::size_t size);
void iniFile(const std::uint8_t *data, std::size_t size);
void machineReadableZone(const std::uint8_t *data, std::size_t size);
void textDigest(const std::uint8_t *data, std::size_t size);
void iso88599(const std::uint8_t *data, std::size_t size);

} // namespace Fuzz
