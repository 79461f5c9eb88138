#pragma once
// The one object that owns the screens of a run and carries out every move
// between them. Each screen exists at most once; screens ask for a move by
// emitting a signal and the navigator decides what opens and what closes.
//
// Plugging a screen in: every later screen is a QWidget constructed as
// (Project&, Dialogs&, QWidget* parent = nullptr) that emits signals for its
// moves. Its Open...() function creates it with Adopt(), connects its signals
// to the navigator's slots and shows it.

#include "pipeline/DesignDocument.h"
#include "pipeline/ProjectFile.h"
#include "project/Project.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/ProjectSession.h"

#include <QObject>
#include <QString>

#include <optional>

class QWidget;

namespace quarvex {

class FrmSplash;
class FrmOpenFile;
class FrmViewFile;
class Frm_Titles;
class FrmConeFactors;
class FrmAbout;

class Navigator : public QObject {
    Q_OBJECT
public:
    Navigator(Project& project, Dialogs& dialogs, QObject* parent = nullptr);
    ~Navigator() override;

    // Program start: the splash (which closes after 4800 ms, a click or a key),
    // the history lists, and the open-file screen loaded behind it. A file given
    // here is read as "Open Data File" would read it once the splash has closed.
    void Start(const QString& fileToOpen = QString());
    // Start without the splash (tests): history lists, then the open-file screen.
    void StartWithoutSplash();
    bool Ended() const { return ended_; }
    // Where the open dialog starts.
    void SetSamplesDir(const QString& dir) { samplesDir_ = dir; }

    // The screens now open (nullptr when not loaded).
    FrmSplash* Splash() const { return splash_; }
    FrmOpenFile* OpenFileScreen() const { return openFile_; }
    FrmViewFile* Viewer() const { return viewer_; }
    Frm_Titles* Titles() const { return titles_; }
    FrmConeFactors* ConeFactors() const { return coneFactors_; }
    FrmAbout* About() const { return about_; }
    QWidget* ConePlot() const { return conePlot_; }
    QWidget* SoilPlot() const { return soilPlot_; }
    QWidget* Cptu() const { return cptu_; }
    QWidget* Site() const { return site_; }
    QWidget* PileDesign() const { return pileDesign_; }
    QWidget* Results() const { return results_; }
    // The design as a case and its outcome, as far as the user has gone.
    const DesignDocument& Document() const { return document_; }
    // The project file, the unsaved mark, the recent projects and the File menu.
    ProjectSession& Session() { return session_; }
    QWidget* Correction() const { return correction_; }

public slots:
    // Splash
    void CloseSplash();

    // Open-file screen
    void ShowOpenFileFresh();
    void ShowViewer();
    void PlotConeData();
    void ShowAbout();

    // Project information and millivolt factors
    void TitlesAccepted();
    void TitlesCancelled();
    void ConeFactorsContinued();
    void ConeFactorsBack();

    // Cone data plot
    void ConePlotBack();
    void ConePlotNext();
    // Soil classification plot
    void SoilPlotBack();
    void SoilPlotNext();
    // Pile design
    void PileDesignBack();
    void OtherData();
    void OpenResults();
    // Results
    void ResultsBack();
    void OpenCorrection();

    // Ends the program at once: releases the history lists and closes everything.
    void ExitNow();
    // The Yes/No exit question; only Yes ends the program (after the question
    // about unsaved changes, when there are any).
    void ExitConfirmed();
    // The screens' "Exit" that ends without the Yes/No question: only the
    // question about unsaved changes comes first.
    void ExitAfterSaving();

    // Project files. Each asks first about unsaved changes; Cancel changes nothing.
    void NewProject();
    void OpenProjectDialog();
    // Opens a project file: the screens as they were when it was saved. A file
    // that cannot be read is refused with its message and changes nothing.
    void OpenProject(const QString& path);
    // The site window ("Open Site..."), asking for its folder when it opens.
    void OpenSite();
    // A sounding of the site in the usual screens, designed with the site's
    // inputs, as a new unsaved project (after asking about unsaved work).
    void OpenSiteSounding(const ProjectFile& file);
    // A site a project keeps, in the site window (after asking about the
    // site on screen when it has unsaved changes).
    void ShowSite(const SiteKept& site, const QString& path);
    // False when the save was cancelled or failed (and said so).
    bool SaveProject();
    bool SaveProjectAs();

signals:
    // The run is over; the program's event loop should end.
    void programEnded();

private:
    enum class TitlesOrigin { PlotButton, ConePlotBack };

    // The screens of later stages. Each function creates its screen (closing an
    // earlier instance) and wires its signals; see the note at the top.
    void OpenConePlot(bool clean = true);
    void OpenSoilPlot();
    void OpenPileDesign();
    void OpenResultsScreen();
    void OpenCorrectionScreen();
    // The CPTu screen of the sounding held, over the plot that asked for it.
    void OpenCptu();
    void OpenSiteWindow();
    bool MaySetSiteAside();

    void LoadOpenFileScreen();
    void ShowTitles(bool modal);
    void ShowConeFactors();
    void AfterTitlesFromPlotButton(bool accepted);
    void CloseOpenFileScreen();

    // Asks "Save changes to ...?" when the document holds unsaved changes; true
    // when the work may go (saved, discarded, or nothing to save).
    bool MaySetDocumentAside();
    bool WriteProject(const QString& path);
    // Whether there is a design to save; when not, says so over `parent`.
    bool AnythingToSave(QWidget* parent);
    ProjectFile ProjectOfDocument(std::string& error);
    ProjectView ViewOfScreens() const;
    void ShowProject(const ProjectFile& file);
    void UpdateModified();
    QWidget* ActiveScreen() const;
    void OpenSoilPlotShowing(std::optional<Message> refusal);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Takes ownership of a new top-level screen in the given slot: it is deleted
    // when closed, and a user closing the last main screen ends the program.
    template <class Slot, class Screen>
    Screen* Adopt(Slot*& slot, Screen* screen, const char* name, bool mainScreen);
    // Closes and discards the screen in the slot (if any) and empties the slot.
    template <class Slot> void Discard(Slot*& slot);
    bool AnyMainScreenVisible() const;
    void EndIfNothingLeft();

    Project& project_;
    // The design as a case and its outcome: the sounding is taken when the
    // readings go to the plots, the rest at each "Analysis".
    DesignDocument document_;
    // The case as last saved or opened: the document has unsaved changes when
    // its case differs.
    std::optional<DesignCase> savedCase_;
    // The data file's bytes as the project opened held them, for saving again
    // when the file itself is elsewhere or has changed.
    std::optional<EmbeddedData> embedded_;
    // The method boxes and results view a project opened with, until the
    // screens that show them are open.
    ProjectView openedView_;
    ProjectSession session_;
    Dialogs& dialogs_;
    QString samplesDir_;
    QString pendingFile_;
    bool ended_ = false;
    TitlesOrigin titlesOrigin_ = TitlesOrigin::PlotButton;

    FrmSplash* splash_ = nullptr;
    FrmOpenFile* openFile_ = nullptr;
    FrmViewFile* viewer_ = nullptr;
    Frm_Titles* titles_ = nullptr;
    FrmConeFactors* coneFactors_ = nullptr;
    FrmAbout* about_ = nullptr;
    QWidget* conePlot_ = nullptr;
    QWidget* soilPlot_ = nullptr;
    QWidget* pileDesign_ = nullptr;
    QWidget* results_ = nullptr;
    QWidget* correction_ = nullptr;
    QWidget* cptu_ = nullptr;
    QWidget* site_ = nullptr;
    // What the CPTu screen was last left with, for its next opening.
    CptuInputs cptuInputs_;
};

} // namespace quarvex
