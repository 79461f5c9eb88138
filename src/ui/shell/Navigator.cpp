#include "ui/shell/Navigator.h"

#include "input/formats/Readers.h"
#include "pipeline/Pipeline.h"
#include "project/Sha256.h"
#include "project/Units.h"
#include "results/Corrections.h"
#include "screenlogic/ViewerText.h"
#include "ui/design/FrmCorrection.h"
#include "ui/design/FrmPileDesign.h"
#include "ui/design/FrmPlotResults.h"
#include "ui/plots/FrmCptu.h"
#include "ui/plots/FrmPlotConeData.h"
#include "ui/plots/FrmPlotSoil.h"
#include "ui/shell/FrmAbout.h"
#include "ui/shell/FrmConeFactors.h"
#include "ui/shell/FrmOpenFile.h"
#include "ui/shell/FrmSplash.h"
#include "ui/shell/FrmViewFile.h"
#include "ui/shell/Frm_Titles.h"
#include "ui/shell/ModalLoop.h"
#include "ui/shell/ProjectText.h"
#include "ui/site/FrmSite.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

namespace quarvex {

namespace {

// The viewer shows a data file's bytes as the other screens show its title lines.
QString DecodeFileText(const std::string& bytes)
{
    QString text = ShowProjectText(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace

Navigator::Navigator(Project& project, Dialogs& dialogs, QObject* parent)
    : QObject(parent), project_(project), dialogs_(dialogs)
{
    connect(&session_, &ProjectSession::newRequested, this, &Navigator::NewProject);
    connect(&session_, &ProjectSession::openRequested, this, &Navigator::OpenProjectDialog);
    connect(&session_, &ProjectSession::openRecentRequested, this, &Navigator::OpenProject);
    connect(&session_, &ProjectSession::saveRequested, this, [this] { SaveProject(); });
    connect(&session_, &ProjectSession::saveAsRequested, this, [this] { SaveProjectAs(); });
}

Navigator::~Navigator()
{
    // Screens still open belong to this run; they go with it.
    ended_ = true;
    for (QWidget** slot : {&correction_, &results_, &pileDesign_, &soilPlot_, &conePlot_})
        delete std::exchange(*slot, nullptr);
    delete std::exchange(cptu_, nullptr);
    delete std::exchange(site_, nullptr);
    delete std::exchange(about_, nullptr);
    delete std::exchange(coneFactors_, nullptr);
    delete std::exchange(titles_, nullptr);
    delete std::exchange(viewer_, nullptr);
    delete std::exchange(openFile_, nullptr);
    delete std::exchange(splash_, nullptr);
}

// ---------------------------------------------------------------- bookkeeping

template <class Slot, class Screen>
Screen* Navigator::Adopt(Slot*& slot, Screen* screen, const char* name, bool mainScreen)
{
    Discard(slot);
    if (screen->objectName().isEmpty())
        screen->setObjectName(QString::fromLatin1(name));
    screen->setAttribute(Qt::WA_DeleteOnClose, true);
    slot = screen;
    if (mainScreen) {
        session_.Decorate(screen);
        // Closing the last main screen by its frame must not lose unsaved work.
        screen->installEventFilter(this);
    }
    // Closed by the user (title bar): forget it; the last main screen closed
    // this way ends the program like its "Exit".
    connect(screen, &QObject::destroyed, this, [this, &slot, screen, mainScreen] {
        if (static_cast<QObject*>(slot) != static_cast<QObject*>(screen))
            return;
        slot = nullptr;
        if (mainScreen && !ended_ && !AnyMainScreenVisible())
            ExitNow();
    });
    return screen;
}

template <class Slot> void Navigator::Discard(Slot*& slot)
{
    Slot* screen = std::exchange(slot, nullptr);
    if (screen == nullptr)
        return;
    // The screen may be the one whose signal brought us here, or the owner of a
    // modal window whose loop brought us here: delete it once both are over.
    session_.KeepGeometry(screen);
    screen->hide();
    DeleteWhenNoModalLoop(screen);
}

bool Navigator::AnyMainScreenVisible() const
{
    for (QWidget* w : {static_cast<QWidget*>(openFile_), conePlot_, soilPlot_, pileDesign_, results_,
                       static_cast<QWidget*>(titles_), static_cast<QWidget*>(coneFactors_)}) {
        if (w != nullptr && w->isVisible())
            return true;
    }
    return false;
}

void Navigator::EndIfNothingLeft()
{
    // The screen underneath may have been closed by its window's close button:
    // a run without any screen left is over.
    if (!ended_ && !AnyMainScreenVisible())
        ExitNow();
}

// ---------------------------------------------------------------- start and end

void Navigator::Start(const QString& fileToOpen)
{
    pendingFile_ = fileToOpen;
    auto* splash = new FrmSplash;
    splash_ = splash;
    connect(splash, &FrmSplash::closeRequested, this, &Navigator::CloseSplash);
    splash->show();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    CreateHistoryLists(project_);
    // Loaded now, shown when the splash goes.
    LoadOpenFileScreen();
}

void Navigator::StartWithoutSplash()
{
    CreateHistoryLists(project_);
    ShowOpenFileFresh();
}

void Navigator::CloseSplash()
{
    if (splash_ == nullptr)
        return;
    FrmSplash* splash = std::exchange(splash_, nullptr);
    splash->hide();
    splash->deleteLater();
    if (openFile_ != nullptr) {
        openFile_->show();
        openFile_->raise();
        openFile_->activateWindow();
    }
    QGuiApplication::restoreOverrideCursor();
    if (!pendingFile_.isEmpty() && openFile_ != nullptr) {
        const QString file = std::exchange(pendingFile_, QString());
        QTimer::singleShot(0, openFile_, [screen = openFile_, file] { screen->OpenGivenFile(file); });
    }
}

void Navigator::ExitNow()
{
    if (ended_)
        return;
    ended_ = true;
    ReleaseHistoryLists(project_);
    if (splash_ != nullptr)
        QGuiApplication::restoreOverrideCursor();
    for (QWidget** slot : {&correction_, &results_, &pileDesign_, &soilPlot_, &conePlot_})
        Discard(*slot);
    Discard(about_);
    Discard(coneFactors_);
    Discard(titles_);
    Discard(viewer_);
    Discard(openFile_);
    Discard(splash_);
    emit programEnded();
}

void Navigator::ExitConfirmed()
{
    auto* parent = qobject_cast<QWidget*>(sender());
    if (dialogs_.ShowMessage(parent, ExitConfirmation()) == MsgAnswer::Yes && MaySetDocumentAside() &&
        MaySetSiteAside())
        ExitNow();
}

void Navigator::ExitAfterSaving()
{
    if (MaySetDocumentAside() && MaySetSiteAside())
        ExitNow();
}

bool Navigator::MaySetSiteAside()
{
    // The site window asks about its own unsaved changes as it closes.
    auto* site = qobject_cast<FrmSite*>(site_);
    return site == nullptr || !site->Modified() || site->close();
}

// ---------------------------------------------------------------- open-file screen

void Navigator::LoadOpenFileScreen()
{
    Adopt(openFile_, new FrmOpenFile(project_, dialogs_), "FrmOpenFile", true);
    openFile_->SetStartDir(samplesDir_);
    connect(openFile_, &FrmOpenFile::viewRequested, this, &Navigator::ShowViewer);
    connect(openFile_, &FrmOpenFile::plotRequested, this, &Navigator::PlotConeData);
    connect(openFile_, &FrmOpenFile::aboutRequested, this, &Navigator::ShowAbout);
    connect(openFile_, &FrmOpenFile::exitRequested, this, &Navigator::ExitAfterSaving);
    connect(openFile_, &FrmOpenFile::projectRequested, this, &Navigator::OpenProject);
    connect(openFile_, &FrmOpenFile::siteRequested, this, &Navigator::OpenSite);
}

void Navigator::OpenSite()
{
    const bool fresh = site_ == nullptr;
    OpenSiteWindow();
    if (fresh)
        qobject_cast<FrmSite*>(site_)->AddFolder();
}

void Navigator::OpenSiteWindow()
{
    if (auto* open = qobject_cast<FrmSite*>(site_); open != nullptr && !open->isHidden()) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    // Plain files take the open-file screen's units and title lines.
    const int units = project_.UnitSystem;
    const int titleLines = project_.NumTitleLines > 0 ? project_.NumTitleLines : 10;
    auto* s = Adopt(site_, new FrmSite(dialogs_, units, titleLines), "FrmSite", false);
    connect(s, &FrmSite::soundingRequested, this, &Navigator::OpenSiteSounding);
    connect(s, &FrmSite::siteSaved, this, [this](const QString& path) {
        session_.AddRecent(path);
        session_.SetLastFolder(QFileInfo(path).absolutePath());
    });
    s->show();
    s->raise();
}

void Navigator::ShowSite(const SiteKept& site, const QString& path)
{
    if (auto* open = qobject_cast<FrmSite*>(site_); open != nullptr && open->Modified() && !open->close())
        return; // the site on screen is kept
    OpenSiteWindow();
    auto* s = qobject_cast<FrmSite*>(site_);
    s->ShowKept(site, QFileInfo(path).absolutePath().toStdString());
    s->SetPath(path);
}

void Navigator::OpenSiteSounding(const ProjectFile& file)
{
    if (!MaySetDocumentAside())
        return;
    ShowProject(file);
    session_.SetPath(QString());
    savedCase_.reset();
    UpdateModified();
}

void Navigator::ShowOpenFileFresh()
{
    LoadOpenFileScreen();
    openFile_->show();
    openFile_->raise();
    openFile_->activateWindow();
}

void Navigator::CloseOpenFileScreen()
{
    Discard(openFile_);
}

void Navigator::ShowViewer()
{
    Discard(viewer_);
    const auto text = ViewerText(project_.DataFileName);
    if (!text) {
        dialogs_.ShowMessage(openFile_, ViewerError());
        return;
    }
    auto* viewer = new FrmViewFile(QString::fromStdString(project_.DataFileName), DecodeFileText(*text));
    Adopt(viewer_, viewer, "FrmViewFile", false);
    if (openFile_ != nullptr)
        viewer->move(openFile_->geometry().topLeft() + QPoint(48, 48));
    viewer->show();
}

void Navigator::ShowAbout()
{
    Discard(about_);
    auto* about = new FrmAbout(openFile_);
    Adopt(about_, about, "FrmAbout", false);
    about->open();
}

void Navigator::PlotConeData()
{
    if (openFile_ != nullptr) {
        openFile_->UseReadFileForPlot();
        // A hidden project information screen shows what was typed before; the
        // information a file carries is newer, so the screen loads it afresh.
        if (openFile_->Flow().InformationFromFile())
            Discard(titles_);
    }
    // The readings as read go to the document before anything converts them.
    // It is a new design, not yet kept in a project file.
    document_ = DesignDocument{};
    cptuInputs_ = {};
    savedCase_.reset();
    embedded_.reset();
    openedView_ = ProjectView{};
    session_.SetPath(QString());
    UpdateModified();
    document_.sounding = SoundingHeld(project_);
    if (openFile_ != nullptr) {
        document_.sounding->soundingId = openFile_->Flow().SoundingId();
        document_.sounding->droppedReadings = openFile_->Flow().DroppedReadings();
        document_.sounding->channels = openFile_->Flow().Channels();
    }
    document_.sounding->sourceSha256 = FileSha256Hex(project_.DataFileName).value_or(std::string());
    if (const SoundingReader* reader = ChooseReaderForFile(project_.DataFileName))
        document_.sounding->format = std::string(reader->Name());
    Pipeline(project_).ConvertSI();
    titlesOrigin_ = TitlesOrigin::PlotButton;
    ShowTitles(true);
}

// ---------------------------------------------------------------- project information

void Navigator::ShowTitles(bool modal)
{
    if (titles_ == nullptr) {
        // Not loaded: a new screen loads its fields from the project.
        titles_ = new Frm_Titles(project_, dialogs_);
        connect(titles_, &QDialog::accepted, this, &Navigator::TitlesAccepted);
        connect(titles_, &QDialog::rejected, this, &Navigator::TitlesCancelled);
    }
    // Hidden after an OK: shown again exactly as it was left.
    titles_->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    titles_->show();
    titles_->raise();
    titles_->activateWindow();
}

void Navigator::TitlesAccepted()
{
    // The screen hid itself and keeps its contents for its next showing.
    if (titlesOrigin_ == TitlesOrigin::ConePlotBack) {
        OpenConePlot();
        return;
    }
    Pipeline(project_).AcceptProjectInformation();
    AfterTitlesFromPlotButton(true);
}

void Navigator::TitlesCancelled()
{
    Discard(titles_);
    if (titlesOrigin_ == TitlesOrigin::ConePlotBack) {
        ShowOpenFileFresh();
        return;
    }
    AfterTitlesFromPlotButton(false);
}

void Navigator::AfterTitlesFromPlotButton(bool)
{
    // Readings converted earlier in the run are in feet and tsf whatever unit
    // option was chosen since; asking for factors again would scale them twice.
    if (project_.UnitSystem == kUnitsMillivolts && project_.ReadingsConverted)
        project_.UnitSystem = kUnitsEnglish;
    if (project_.UnitSystem == kUnitsMillivolts) {
        ShowConeFactors();
        return;
    }
    OpenConePlot();
    CloseOpenFileScreen();
}

// ---------------------------------------------------------------- millivolt factors

void Navigator::ShowConeFactors()
{
    auto* factors = new FrmConeFactors(project_, dialogs_, openFile_);
    Adopt(coneFactors_, factors, "FrmConeFactors", false);
    connect(factors, &QDialog::accepted, this, &Navigator::ConeFactorsContinued);
    connect(factors, &QDialog::rejected, this, &Navigator::ConeFactorsBack);
    factors->open();
}

void Navigator::ConeFactorsContinued()
{
    // The readings are converted; the document keeps the factors, which go
    // with the screen.
    if (coneFactors_ != nullptr)
        document_.millivolts = coneFactors_->Factors();
    Discard(coneFactors_);
    OpenConePlot();
    CloseOpenFileScreen();
}

void Navigator::ConeFactorsBack()
{
    Discard(coneFactors_);
    if (openFile_ != nullptr)
        openFile_->activateWindow();
}

// ---------------------------------------------------------------- cone data plot

void Navigator::ConePlotBack()
{
    Discard(conePlot_);
    titlesOrigin_ = TitlesOrigin::ConePlotBack;
    ShowTitles(false);
}

void Navigator::ConePlotNext()
{
    Discard(conePlot_);
    OpenSoilPlot();
}

// ---------------------------------------------------------------- soil plot

void Navigator::SoilPlotBack()
{
    // The design and results screens work on this plot's step table; left open
    // over the cone plot they could run a design of an earlier file under the
    // name and project information of the next one.
    Discard(correction_);
    Discard(results_);
    Discard(pileDesign_);
    Discard(soilPlot_);
    OpenConePlot();
}

void Navigator::SoilPlotNext()
{
    OpenPileDesign();
}

// ---------------------------------------------------------------- pile design

void Navigator::PileDesignBack()
{
    Discard(correction_);
    Discard(results_);
    Discard(pileDesign_);
    if (soilPlot_ != nullptr)
        soilPlot_->activateWindow();
    EndIfNothingLeft();
}

void Navigator::OtherData()
{
    // Another data file starts another design.
    if (!MaySetDocumentAside())
        return;
    Discard(correction_);
    Discard(results_);
    Discard(pileDesign_);
    Discard(soilPlot_);
    ShowOpenFileFresh();
    // Straight into the file dialog; the fresh screen's mode reads the file.
    openFile_->OpenFileMenu();
}

void Navigator::OpenResults()
{
    // A run that ends after its design screen was discarded (its Back came
    // through while a question of the run was open) has nothing to sit over.
    if (sender() != nullptr && sender() != pileDesign_)
        return;
    OpenResultsScreen();
}

// ---------------------------------------------------------------- results

void Navigator::ResultsBack()
{
    Discard(correction_);
    Discard(results_);
    if (pileDesign_ != nullptr)
        pileDesign_->activateWindow();
    EndIfNothingLeft();
}

void Navigator::OpenCorrection()
{
    OpenCorrectionScreen();
}

// ================================================================ plot, design and results screens
// Each function creates its screen in its slot (discarding an earlier one) and
// connects the screen's move signals to the slots above.

void Navigator::OpenConePlot(bool clean)
{
    // The screen shows the readings; cleaning them is the work of this step
    // (done already for a project opened from its file).
    if (clean && project_.NumReadings >= 1)
        Pipeline(project_).Clean();
    auto* s = Adopt(conePlot_, new FrmPlotConeData(project_, dialogs_), "FrmPlotConeData", true);
    connect(s, &FrmPlotConeData::backRequested, this, &Navigator::ConePlotBack);
    connect(s, &FrmPlotConeData::nextRequested, this, &Navigator::ConePlotNext);
    connect(s, &FrmPlotConeData::exitRequested, this, &Navigator::ExitAfterSaving);
    connect(s, &FrmPlotConeData::cptuRequested, this, &Navigator::OpenCptu);
    s->show();
}

void Navigator::OpenSoilPlot()
{
    // The step table is built here, and the screen shows it (or why there is none).
    OpenSoilPlotShowing(Pipeline(project_).BuildSteps());
}

void Navigator::OpenSoilPlotShowing(std::optional<Message> refusal)
{
    auto* s = Adopt(soilPlot_, new FrmPlotSoil(project_, dialogs_, std::move(refusal)), "FrmPlotSoil", true);
    connect(s, &FrmPlotSoil::backRequested, this, &Navigator::SoilPlotBack);
    connect(s, &FrmPlotSoil::nextRequested, this, &Navigator::SoilPlotNext);
    connect(s, &FrmPlotSoil::exitRequested, this, &Navigator::ExitAfterSaving);
    connect(s, &FrmPlotSoil::cptuRequested, this, &Navigator::OpenCptu);
    s->show();
}

void Navigator::OpenCptu()
{
    // The sounding as read, whatever the plots converted since.
    DesignCase c;
    c.sounding = document_.sounding ? *document_.sounding : SoundingHeld(project_);
    c.millivolts = document_.millivolts;
    c.information.groundElevation = project_.GroundElevation;
    c.information.cptNo = project_.CPTNo;
    c.cptu = cptuInputs_;
    auto* s = Adopt(cptu_, new FrmCptu(std::move(c), dialogs_), "FrmCptu", false);
    connect(s, &FrmCptu::inputsChanged, this, [this](const CptuInputs& inputs) { cptuInputs_ = inputs; });
    connect(s, &FrmCptu::backRequested, s, &QWidget::close);
    s->show();
    s->raise();
}

void Navigator::OpenPileDesign()
{
    // It opens over the soil plot, which stays.
    auto* s = Adopt(pileDesign_, new FrmPileDesign(project_, dialogs_), "FrmPileDesign", true);
    s->SetDocument(&document_);
    s->SetCptuInputs(&cptuInputs_);
    connect(s, &FrmPileDesign::backRequested, this, &Navigator::PileDesignBack);
    connect(s, &FrmPileDesign::otherDataRequested, this, &Navigator::OtherData);
    connect(s, &FrmPileDesign::resultsRequested, this, &Navigator::OpenResults);
    connect(s, &FrmPileDesign::exitRequested, this, &Navigator::ExitConfirmed);
    s->show();
    s->raise();
}

void Navigator::OpenResultsScreen()
{
    // A new run's results replace the old ones, and a correction screen made
    // for the old ones goes with them. The results sit over the design screen,
    // whose method boxes they read at every redraw.
    Discard(correction_);
    QPointer<FrmPileDesign> design = qobject_cast<FrmPileDesign*>(pileDesign_);
    FrmPlotResults::MethodSource methods;
    if (design != nullptr)
        methods = [design] {
            // Without the design screen every method counts as ticked.
            return design != nullptr ? design->MethodValues() : std::vector<int>{};
        };
    auto* s = Adopt(results_, new FrmPlotResults(project_, dialogs_, methods), "FrmPlotResults", true);
    // The results screen opens without corrections: a new design has none, and
    // a kept one has them put back where the project is opened.
    if (document_.designCase)
        document_.designCase->corrections.reset();
    UpdateModified();
    connect(s, &FrmPlotResults::backRequested, this, &Navigator::ResultsBack);
    connect(s, &FrmPlotResults::correctionRequested, this, &Navigator::OpenCorrection);
    connect(s, &FrmPlotResults::exitRequested, this, &Navigator::ExitConfirmed);
    // The calculation report is made of the design the document keeps, with the
    // corrections in force when it is asked for.
    s->SetReportSource([this] { return document_.designCase; });
    s->show();
    s->raise();
}

void Navigator::OpenCorrectionScreen()
{
    // Asked again while it is open, it comes to the front as it is.
    if (correction_ != nullptr) {
        correction_->show();
        correction_->raise();
        correction_->activateWindow();
        return;
    }
    auto* s = Adopt(correction_, new FrmCorrection(project_, dialogs_), "FrmCorrection", false);
    connect(s, &FrmCorrection::correctionsApplied, this, [this, s] {
        if (document_.designCase)
            document_.designCase->corrections = s->Form().Applied();
        UpdateModified();
        if (auto* results = qobject_cast<FrmPlotResults*>(results_))
            results->PlotCapacity(project_.CapacityMode);
    });
    connect(s, &FrmCorrection::correctionsCancelled, this, [this] {
        if (document_.designCase)
            document_.designCase->corrections.reset();
        UpdateModified();
    });
    s->show();
    s->raise();
}

// ================================================================ project files

QWidget* Navigator::ActiveScreen() const
{
    // Questions and dialogs sit over the screen the user is working on.
    QWidget* active = QApplication::activeWindow();
    for (QWidget* w : {static_cast<QWidget*>(correction_), results_, pileDesign_, soilPlot_, conePlot_,
                       static_cast<QWidget*>(openFile_)}) {
        if (w != nullptr && w == active)
            return w;
    }
    for (QWidget* w : {results_, pileDesign_, soilPlot_, conePlot_, static_cast<QWidget*>(openFile_)}) {
        if (w != nullptr && w->isVisible())
            return w;
    }
    return nullptr;
}

void Navigator::UpdateModified()
{
    // Work worth keeping is a design: one made and never saved, or one that
    // differs from the case last saved or opened.
    session_.SetModified(document_.designCase.has_value() &&
                         (!savedCase_.has_value() || *document_.designCase != *savedCase_));
}

bool Navigator::MaySetDocumentAside()
{
    if (!session_.Modified())
        return true;
    Message question{"Save changes to " + session_.DisplayName().toStdString() + "?", kAppTitle,
                     MsgIcon::Question, MsgButtons::SaveDiscardCancel};
    switch (dialogs_.ShowMessage(ActiveScreen(), question)) {
    case MsgAnswer::Save:
        return SaveProject();
    case MsgAnswer::Discard:
        // Said once: the same changes are not asked about again.
        savedCase_ = document_.designCase;
        UpdateModified();
        return true;
    default:
        return false;
    }
}

void Navigator::NewProject()
{
    if (!MaySetDocumentAside())
        return;
    for (QWidget** slot : {&correction_, &results_, &pileDesign_, &soilPlot_, &conePlot_})
        Discard(*slot);
    Discard(titles_);
    Discard(coneFactors_);
    Discard(viewer_);
    document_ = DesignDocument{};
    savedCase_.reset();
    embedded_.reset();
    openedView_ = ProjectView{};
    session_.SetPath(QString());
    UpdateModified();
    ShowOpenFileFresh();
}

void Navigator::OpenProjectDialog()
{
    QWidget* parent = ActiveScreen();
    OpenFileRequest request;
    request.title = QStringLiteral("Open Project");
    request.filters =
        QStringList{QStringLiteral("Quarvex Projects (*.qvx)"), QStringLiteral("All Files (*.*)")};
    request.startDir = session_.LastFolder();
    if (const auto path = dialogs_.OpenFile(parent, request))
        OpenProject(*path);
}

void Navigator::OpenProject(const QString& path)
{
    // Read first: a file that cannot be opened leaves everything as it is,
    // without asking about the work it would have replaced.
    const ProjectFileRead read = LoadProjectFile(path.toStdString());
    if (!read.file) {
        dialogs_.ShowMessage(ActiveScreen(), CriticalMessage(read.error));
        if (!QFileInfo::exists(path))
            session_.RemoveRecent(path);
        return;
    }
    if (read.file->site)
        ShowSite(*read.file->site, path);
    if (!read.file->hasCase) {
        // A site alone leaves the design on screen as it is.
        session_.AddRecent(path);
        session_.SetLastFolder(QFileInfo(path).absolutePath());
        return;
    }
    if (!MaySetDocumentAside())
        return;
    ShowProject(*read.file);
    session_.SetPath(QFileInfo(path).absoluteFilePath());
    session_.AddRecent(path);
    session_.SetLastFolder(QFileInfo(path).absolutePath());
    savedCase_ = document_.designCase;
    UpdateModified();
    if (!read.notes.empty()) {
        std::string notes;
        for (const std::string& n : read.notes)
            notes += (notes.empty() ? "" : "\n\n") + n;
        dialogs_.ShowMessage(ActiveScreen(), InfoMessage(notes));
    }
}

void Navigator::ShowProject(const ProjectFile& file)
{
    const DesignCase& c = file.designCase;
    for (QWidget** slot : {&correction_, &results_, &pileDesign_, &soilPlot_, &conePlot_})
        Discard(*slot);
    Discard(titles_);
    Discard(coneFactors_);
    Discard(viewer_);

    // The sounding made ready as the screens would have made it, in a fresh
    // project that keeps this run's history lists.
    PreparedCase prepared = Prepare(c);
    auto lists = project_.HistList;
    const bool listsCreated = project_.HistoryListsCreated;
    project_ = std::move(*prepared.project);
    project_.HistList = std::move(lists);
    project_.HistoryListsCreated = listsCreated;
    if (file.view.depthAxisMode == -1 && project_.GroundElevation != kNoElevation)
        project_.DepthAxisMode = -1;
    else
        project_.DepthAxisMode = 1;

    document_ = DesignDocument{};
    document_.sounding = c.sounding;
    document_.millivolts = c.millivolts;
    cptuInputs_ = c.cptu;
    embedded_ = file.data;
    openedView_ = file.view;
    const std::string& screen = file.view.screen;

    CloseOpenFileScreen();
    if (screen == "open" || screen == "cone") {
        OpenConePlot(false);
        return;
    }
    OpenSoilPlotShowing(prepared.refusal);
    if (!prepared.Ok() || screen == "soil")
        return;
    OpenPileDesign();
    auto* design = qobject_cast<FrmPileDesign*>(pileDesign_);
    design->ShowCase(c, file.view.methodBoxes);
    // A case kept before its first "Analysis" has no pile to design.
    if (screen != "results" || !(c.pileSize > 0)) {
        document_.designCase = c.pileSize > 0 ? std::optional<DesignCase>(c) : std::nullopt;
        return;
    }
    if (!design->DesignKeptCase(c))
        return;
    document_.designCase = c;
    if (auto* results = qobject_cast<FrmPlotResults*>(results_)) {
        if (c.corrections)
            ApplyCorrectionChoice(project_, *c.corrections, DefaultMethods());
        std::vector<bool> shown;
        for (const MethodEntry& m : DefaultMethods()) {
            const auto& keys = file.view.shownMethods;
            shown.push_back(keys.empty() || std::find(keys.begin(), keys.end(), m.key) != keys.end());
        }
        results->ShowKeptView(file.view.capacityMode, shown, file.view.ultimateShown);
    }
}

ProjectView Navigator::ViewOfScreens() const
{
    ProjectView v = openedView_;
    v.depthAxisMode = project_.DepthAxisMode == -1 ? -1 : 1;
    v.capacityMode = project_.CapacityMode != 0 ? 1 : 0;
    if (auto* design = qobject_cast<FrmPileDesign*>(pileDesign_))
        v.methodBoxes = design->MethodValues();
    if (auto* results = qobject_cast<FrmPlotResults*>(results_)) {
        v.shownMethods.clear();
        const results::ResultsState& state = results->State();
        for (int k = 0; k < state.MethodCount(); ++k) {
            if (state.MethodChecked(k))
                v.shownMethods.push_back(state.Methods()[static_cast<std::size_t>(k)].key);
        }
        v.ultimateShown = state.UltimateChecked();
    }
    v.screen = results_ != nullptr      ? "results"
               : pileDesign_ != nullptr ? "design"
               : soilPlot_ != nullptr   ? "soil"
                                        : "cone";
    return v;
}

ProjectFile Navigator::ProjectOfDocument(std::string& error)
{
    ProjectFile f;
    if (document_.designCase) {
        f.designCase = *document_.designCase;
    } else {
        // Kept before its first "Analysis": the sounding and what was typed.
        f.designCase.sounding = *document_.sounding;
        f.designCase.millivolts = document_.millivolts;
        f.designCase.information = InformationHeld(project_);
    }
    const SoundingData& s = f.designCase.sounding;
    if (embedded_ && embedded_->sha256 == s.sourceSha256) {
        f.data = *embedded_;
    } else if (auto data = EmbedDataFile(s.sourcePath, s.sourceSha256, error)) {
        f.data = std::move(*data);
    } else {
        return f;
    }
    f.view = ViewOfScreens();
    if (document_.outcome && document_.outcome->Completed() && document_.designCase)
        f.summary = SummaryOf(f.designCase, *document_.outcome);
    return f;
}

bool Navigator::AnythingToSave(QWidget* parent)
{
    if (document_.sounding)
        return true;
    dialogs_.ShowMessage(parent, CriticalMessage("There is no design to save yet: open a data file and plot "
                                                 "its readings first."));
    return false;
}

bool Navigator::WriteProject(const QString& path)
{
    QWidget* parent = ActiveScreen();
    if (!AnythingToSave(parent))
        return false;
    std::string error;
    const ProjectFile f = ProjectOfDocument(error);
    if (!error.empty()) {
        dialogs_.ShowMessage(parent, CriticalMessage(error));
        return false;
    }
    if (const auto failed = SaveProjectFile(path.toStdString(), f)) {
        dialogs_.ShowMessage(parent, CriticalMessage(*failed));
        return false;
    }
    embedded_ = f.data;
    session_.SetPath(QFileInfo(path).absoluteFilePath());
    session_.AddRecent(path);
    session_.SetLastFolder(QFileInfo(path).absolutePath());
    savedCase_ = document_.designCase;
    UpdateModified();
    return true;
}

bool Navigator::SaveProject()
{
    if (session_.Path().isEmpty())
        return SaveProjectAs();
    return WriteProject(session_.Path());
}

bool Navigator::SaveProjectAs()
{
    QWidget* parent = ActiveScreen();
    if (!AnythingToSave(parent))
        return false;
    SaveFileRequest request;
    request.title = QStringLiteral("Save Project As");
    request.filters =
        QStringList{QStringLiteral("Quarvex Projects (*.qvx)"), QStringLiteral("All Files (*.*)")};
    // Offered beside the project last used, named after the data file.
    const QFileInfo data(QString::fromStdString(document_.sounding->sourcePath));
    request.startDir = !session_.Path().isEmpty()         ? QFileInfo(session_.Path()).absolutePath()
                       : !session_.LastFolder().isEmpty() ? session_.LastFolder()
                                                          : data.absolutePath();
    request.fileName = session_.Path().isEmpty() ? data.completeBaseName() + QStringLiteral(".qvx")
                                                 : QFileInfo(session_.Path()).fileName();
    request.confirmOverwrite = true;
    auto path = dialogs_.SaveFile(parent, request);
    if (!path)
        return false;
    if (QFileInfo(*path).suffix().isEmpty())
        *path += QStringLiteral(".qvx");
    return WriteProject(*path);
}

bool Navigator::eventFilter(QObject* watched, QEvent* event)
{
    // The user closing the last main screen by its frame ends the run: unsaved
    // work is asked about first, and Cancel keeps the screen open.
    if (event->type() == QEvent::Close && !ended_ && session_.Modified()) {
        int visible = 0;
        for (QWidget* w : {static_cast<QWidget*>(openFile_), conePlot_, soilPlot_, pileDesign_, results_})
            visible += w != nullptr && w->isVisible() ? 1 : 0;
        auto* screen = qobject_cast<QWidget*>(watched);
        if (visible == 1 && screen != nullptr && screen->isVisible() && !MaySetDocumentAside()) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quarvex
