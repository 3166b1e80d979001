#pragma once
#include <QList>
#include <QString>
#include <functional>

class TFrm_DataModule;

// One timed operation of the bench: through the program's dataset layer, and the same
// statements on the bare engine (prepare, execute, fetch without conversion).
struct BenchOp {
    QString name;
    QString budget;
    std::function<void(TFrm_DataModule &)> layer;
    std::function<void(TFrm_DataModule &)> bare; // may be empty
    std::function<QString(TFrm_DataModule &)> note = [](TFrm_DataModule &) { return QString(); };
};

struct BenchResult {
    QString name;
    QString budget;
    double layerMs;
    double bareMs;
    QString note;
};

QList<BenchOp> benchOperations();
