#pragma once
// The picture window. At start it is the start-up screen: "Now, Loading..." and the
// version, shown before the settings load and closed once the first folder is shown.
// Later it shows one picture file, with saving, copying and pasting.
#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QScrollArea;

class Nx7DF : public QWidget
{
    Q_OBJECT
public:
    // The start-up screen.
    explicit Nx7DF(QWidget *parent = nullptr);
    void showAsStartupScreen();

    // Shows the picture in sPath, blocking fmOwner until closed. A file that cannot be
    // shown throws RunError (no window opens): 53/70/75 as a file, 481 for content no
    // reader understands (WMF and EMF among them), 7 when it is too big to decode.
    static Nx7DF *VB4DrawGrphics(const std::string &sPath, QWidget *fmOwner);
    // Shows the icons of sPath (an ICO or CUR file holds one), blocking fmOwner until
    // closed. Nothing happens for a file without icons; "False!!" when they cannot be
    // drawn. Returns the window, or nullptr when none opened.
    static Nx7DF *VB4DrawIcons(const std::string &sPath, QWidget *fmOwner);

    QImage picture() const { return m_picture; }
    // The pop-up menu's actions.
    void saveAs(const std::string &path);
    void copyPicture();
    void pastePicture();
    QMenu *popupMenu() const { return m_mBmp; }
    static bool ClipboardHasFormat(bool wantText);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The picture and icon window, owned by owner.
    struct ViewerRole {};
    Nx7DF(QWidget *owner, ViewerRole);
    void VB4DrawStarting(QPainter &painter);
    void drawIcons(QPainter &painter);
    void setPicture(const QImage &image, const QString &caption);
    std::string SaveAsDialog();

    bool m_viewer = false;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_picView = nullptr;
    QMenu *m_mBmp = nullptr;
    QImage m_picture;
    // Icon mode: the large and the small image of each icon.
    std::vector<QImage> m_largeIcons, m_smallIcons;
};
