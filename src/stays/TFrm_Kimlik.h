#pragma once

#include <QDialog>

// Guest registration window: one stay of Tbl_Kimlik, edited in a record editor and saved at once.
class TFrm_Kimlik : public QDialog {
    Q_OBJECT
public:
    enum class Mode { New, Edit };
    // New: starts a new row in Tbl_Kimlik (ODA_ID = roomId when roomId > 0, the room list preset).
    // Edit: works on the current row of Tbl_Kimlik (the caller has pointed Tbl_Kimlik at it).
    TFrm_Kimlik(Mode mode, int roomId, QWidget *parent = nullptr);
    ~TFrm_Kimlik() override;

    Mode mode() const { return mode_; }
    // The KIMLIK.ID of the stay this window works on (0 when deleted or not yet started).
    qint64 stayId() const { return stayId_; }

private:
    Mode mode_;
    int roomId_;
    qint64 stayId_ = 0;
};
