#pragma once

#include <QDialog>

// Guest search and pick: finds an earlier stay by name, identity number or passport.
class TFrm_Kimlik_Sec : public QDialog {
    Q_OBJECT
public:
    enum class Result { None, NewGuest, Existing };
    explicit TFrm_Kimlik_Sec(QWidget *parent = nullptr);
    ~TFrm_Kimlik_Sec() override;

    Result result() const { return result_; }
    qint64 pickedId() const { return pickedId_; } // the picked earlier stay's KIMLIK.ID when result() == Existing

private:
    Result result_ = Result::None;
    qint64 pickedId_ = 0;
};
