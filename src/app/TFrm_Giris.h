#pragma once
#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class TFrm_Giris;
}

// The sign-in screen: company, user and password against the company registry.
class TFrm_Giris : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Giris(QWidget *parent = nullptr);
    ~TFrm_Giris() override;

    // Called after a successful sign-in, before the remembered sign-in is written: it
    // creates and shows the main window.
    void setMainWindowFactory(std::function<void()> factory) { m_factory = std::move(factory); }
    // Reads the settings, opens the registry and fills the fields (done when shown).
    void prepare();
    bool signedIn() const { return m_signedIn; }
    QString databaseFolder() const { return m_folder; }

    // Account name under which the remembered password is kept.
    static QString credentialAccount(const QString &company, const QString &user);

public slots:
    void signIn();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void readRemembered();
    void writeRemembered();
    std::unique_ptr<Ui::TFrm_Giris> ui;
    std::function<void()> m_factory;
    QString m_folder;
    bool m_prepared = false;
    bool m_signedIn = false;
    bool m_rememberedAtOpen = false; // the box was ticked by the remembered sign-in
};
