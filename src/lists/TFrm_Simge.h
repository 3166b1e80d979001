#pragma once
#include <QDialog>

// "Simge Açıklama": the legend of the room board's icons.
class TFrm_Simge : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Simge(QWidget *parent = nullptr);
    // The captions in reading order, for the tests.
    QStringList captions() const;
};
