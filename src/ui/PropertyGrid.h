#pragma once
#include <QComboBox>
#include <QHash>
#include <QScrollArea>
#include <QVariant>

class QGridLayout;
class QLabel;

// The drop-down of the property grid. A screen that fills the list only when it drops down
// (or refills it when it closes) listens to these two signals.
class PropertyCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
    void hidePopup() override;

signals:
    void popupAboutToShow();
    void popupHidden(); // queued: after the pick, if any, has been taken

private:
    bool m_popupShown = false;
};

// A vertical record editor: one row per field with its caption on the left and its editor,
// always open, on the right; bold category rows group the fields. Enter and Tab move to the
// next row's editor (Tab leaves the grid after the last row), Shift+Tab to the previous one.
//
// Values, by editor kind:
//   Text, Masked, Memo  QString
//   Combo, Lookup       the stored value of the chosen item; null QVariant when none
//   Date                QDate, a null QDate when empty
//   Time                QTime, a null QTime when empty
//   Check               "True" / "False"; while untouched, a value set that is neither (null
//                       included) is given back as it was set
// An editor shows any value set as it is, so that reading it back gives what was set: a value
// missing from a list is shown as its own text, a text longer than the input limit (or one an
// input mask cannot hold) is shown whole, the limit applying again to the next value.
//   Amount              Decimal (scale = decimals), null QVariant when empty
// valueChanged(key) follows a change the user made and finished (leaving the editor, Enter,
// Tab, picking an item, ticking the box); setValue() never emits it.
class PropertyGrid : public QScrollArea {
    Q_OBJECT
public:
    enum class EditorKind { Text, Masked, Combo, Lookup, Date, Time, Check, Memo, Amount };
    enum class CaptionColor { Plain, Red, Blue };

    // A list entry: the text shown and the value stored; detail is a second column shown in the
    // drop-down (e.g. a country's code beside its name).
    struct Item {
        QString text;
        QVariant value;
        QString detail;
    };

    struct Options {
        CaptionColor color = CaptionColor::Plain;
        QList<Item> items;      // Combo, Lookup
        QString inputMask;      // Masked, e.g. "99999999999"
        int maxLength = 0;      // Text, Masked; 0: no limit
        int decimals = 2;       // Amount
        bool clearable = false; // Combo, Lookup: Delete clears the value
    };

    explicit PropertyGrid(QWidget *parent = nullptr);
    ~PropertyGrid() override;

    void addCategory(const QString &title);
    // Returns the editor: QLineEdit (Text, Masked, Amount), PropertyCombo (Combo, Lookup),
    // DateField, TimeField, QCheckBox, QPlainTextEdit (Memo).
    QWidget *addRow(const QString &key, const QString &caption, EditorKind kind, const Options &options);
    QWidget *addRow(const QString &key, const QString &caption, EditorKind kind);

    QVariant value(const QString &key) const;
    void setValue(const QString &key, const QVariant &value);
    // Lookup: a value that is not in the list is shown as textIfMissing (instead of itself),
    // and keeps that text until the clerk picks or types another.
    void setValue(const QString &key, const QVariant &value, const QString &textIfMissing);
    // New list for a Combo or Lookup row; the value shown stays.
    void setItems(const QString &key, const QList<Item> &items);

    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    void setCaptionColor(const QString &key, CaptionColor color);
    CaptionColor captionColor(const QString &key) const;

    void focusRow(const QString &key);
    void focusFirstRow();
    QString currentKey() const; // the row whose editor has the focus, or empty
    QWidget *editor(const QString &key) const;
    QLabel *captionLabel(const QString &key) const;
    QStringList keys() const;

signals:
    void valueChanged(const QString &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row {
        QString key;
        EditorKind kind;
        CaptionColor color = CaptionColor::Plain;
        QLabel *caption = nullptr;
        QWidget *editor = nullptr;
        QVariant committed; // the value last set or reported
        QList<Item> items;
        int decimals = 2;
        bool clearable = false;
        int maxLength = 0;
        QString inputMask;
        bool checkKept = false; // Check: a value set that is neither True nor False, not yet touched
        QVariant checkValue;    // that value
        QVariant extra;         // Combo: a value set that is not in the list, shown as the last item
        QString lookupText;     // Lookup: the text shown for the value
    };

    Row *row(const QString &key);
    const Row *row(const QString &key) const;
    QVariant read(const Row &r) const;
    void display(Row &r, const QVariant &value);
    void commit(const QString &key);
    void fillItems(Row &r);
    void showText(Row &r, const QString &text);
    bool moveFocus(const QString &fromKey, int step);
    QString keyOf(const QObject *object) const;
    void watch(QWidget *widget, const QString &key);
    void placeFiller();
    static QColor colorOf(CaptionColor color);

    QWidget *m_content;
    QGridLayout *m_layout;
    QWidget *m_filler;
    int m_rows = 0;
    QList<Row> m_rowList;
    QHash<QString, int> m_index;
    QHash<const QObject *, QString> m_keyOfWidget;
    bool m_readOnly = false;
    bool m_setting = false;
};
