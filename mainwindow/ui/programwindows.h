// Every window of the program, created once at start in their fixed order
// and living until the end: what the program entry wires, and the windows
// the main window brings up. Pointers only, so that no window header is
// needed to hold them.
#pragma once

#include <memory>

class TBaseForm;
class TChartSessionSignals;
class TDialogRequests;
class TAboutProgram;
class TAffeticnew;
class TWarning;
class TInputNameBD;
class TParamCalc;
class TInputDates;
class TTownDB;
class TTreeBDTable;
class TFindDBFile;
class TPictureRadixChart;
class TTypeAspect;
class TAnalisZav;
class TSignificators;
class TCverent;
class TCvesit;
class TRadical;
class TCommentary;
class TAddSign;
class TPositionPlanets;
class TDynPlanAsp;
class TbmpPixels;
class TAstronom;
class TLocalSpaceChart;
class TCircleOptions;
class TAspectation;
class TAspects;
class TEditOrbis;
class TEditParses;
class TMoonDay;
class TPlanetHour;
class TBlanksDoc;
class TPrintDiziner;

// Every window of the program, created once and living until the end.
struct ProgramWindows {
  // The chart session the windows observe: made first and destroyed last,
  // after every window.
  std::unique_ptr<TChartSessionSignals> Session;
  // The requests for another window, answered by the dialogs as they are
  // made: made before any window, destroyed after every one.
  std::unique_ptr<TDialogRequests> Requests;
  std::unique_ptr<TBaseForm> BaseForm;
  TAboutProgram* AboutProgram = nullptr;
  TAffeticnew* Affeticnew = nullptr;
  TParamCalc* ParamCalc = nullptr;
  TWarning* Warning = nullptr;
  TInputNameBD* InputNameBD = nullptr;
  TAnalisZav* AnalisZav = nullptr;
  TSignificators* Significators = nullptr;
  TInputDates* InputDates = nullptr;
  TTreeBDTable* TreeBDTable = nullptr;
  TTownDB* TownDB = nullptr;
  TFindDBFile* FindDBFile = nullptr;
  TPositionPlanets* PositionPlanets = nullptr;
  TDynPlanAsp* DynPlanAsp = nullptr;
  TbmpPixels* bmpPixels = nullptr;
  TPictureRadixChart* PictureRadixChart = nullptr;  // owned by the main window's MDI area
  TAstronom* Astronom = nullptr;
  TLocalSpaceChart* LocalSpaceChart = nullptr;
  TCircleOptions* CircleOptions = nullptr;
  TCverent* Cverent = nullptr;
  TCvesit* Cvesit = nullptr;
  TRadical* Radical = nullptr;
  TCommentary* Commentary = nullptr;
  TAddSign* AddSign = nullptr;
  TTypeAspect* TypeAspect = nullptr;    // owned by the main window
  TAspectation* Aspectation = nullptr;  // owned by the main window, as the others
  TAspects* Aspects = nullptr;
  TMoonDay* MoonDay = nullptr;
  TPlanetHour* PlanetHour = nullptr;
  TEditOrbis* EditOrbis = nullptr;
  TEditParses* EditParses = nullptr;
  TBlanksDoc* BlanksDoc = nullptr;
  TPrintDiziner* PrintDiziner = nullptr;
  ~ProgramWindows();
};
