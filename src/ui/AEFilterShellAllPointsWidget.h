// A draggable, labelled handle for every enabled point parameter of the filter, in control
// order: the first handle under the mouse takes it. Which point has the mouse, in which part,
// and where its drag began are class-wide.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/AEOverlay.h"

class AEControl;
class ParamPointWidget;

struct ParamPointStruct {
  int32_t mParamID = 0;
  int32_t mControlIndex = 0;
  bool mReadFromControl = false;
  unsigned char mName[64] = {0};  // Pascal string of up to 63 characters
};

class AEFilterShellAllPointsWidget : public AEOverlay {
 public:
  AEFilterShellAllPointsWidget(PF_EventExtra* event, FilterShell& shell);
  ~AEFilterShellAllPointsWidget() override;

  void Draw() override;
  bool OnMouseOver(int x, int y) override;
  bool OnMouseDown(int x, int y) override;
  bool OnMouseMove(int x, int y) override;
  void ClearMouseOverState() override;

  // Takes every point with the identifier out of this event's tree.
  virtual void RemovePointParam(int id);
  // Collects the point parameters; answers 0.
  virtual int AddPointsToVector();
  // The label of a control's point: none for identifiers 900 to 932 but 919 ("Position"),
  // otherwise the host's name of a valid control.
  virtual void GetParameterName(AEControl* control, int id, std::string& name);

  const std::vector<ParamPointStruct>& Points() const { return mPoints; }

  static int mMouseOverParamID;
  static int mMouseOverState;
  static Vector2 mPointOrig;

 private:
  // The handle of the hovered point, when this event still has it.
  ParamPointWidget* HoveredWidget() const;

  std::vector<ParamPointStruct> mPoints;
  std::vector<std::unique_ptr<ParamPointWidget>> mWidgets;
};
