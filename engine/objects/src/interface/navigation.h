// The object model's side of the navigation that the go, push, pop, close
// and stack-mode statements ask for (see script/navigation_interface.h).
#pragma once

#include "script/navigation_interface.h"

class ZnObjectsNavigation : public ZnNavigation {
 public:
  ZnObjectBase* DefaultStack() override;
  ZnObjectBase* HomeStack() override;
  ZnObjectBase* HelpStack(ZnObjectBase* from) override;
  ZnObjectBase* FindStackById(ZnObjectBase* from, uint32_t id) override;
  ZnObjectBase* FindStackByString(ZnObjectBase* from, ZnStringRef text) override;
  ZnObjectBase* FindSubstackByName(ZnObjectBase* stack, ZnStringRef name) override;
  ZnObjectBase* FindSubstackById(ZnObjectBase* stack, uint32_t id) override;
  bool IsStackText(ZnStringRef text) override;
  ZnObjectBase* BuildStackFromText(ZnStringRef text) override;
  void StopEditingGroup(ZnObjectBase* stack) override;
  ZnObjectBase* FindBackground(ZnObjectBase* stack, uint32_t kind, ZnStringRef text) override;
  void SetBackgroundFilter(ZnObjectBase* stack, ZnObjectBase* group) override;
  void SetMarkedCardsOnly(ZnObjectBase* stack) override;
  void ClearCardFilters(ZnObjectBase* stack) override;
  ZnObjectBase* FindCard(ZnObjectBase* stack, uint32_t kind, ZnStringRef text) override;
  ZnObjectBase* CurrentCard(ZnObjectBase* stack) override;
  ZnObjectBase* StackOf(ZnObjectBase* object) override;
  bool IsCard(ZnObjectBase* object) override;
  bool IsButton(ZnObjectBase* object) override;
  void GoCard(ZnExecContext& context, ZnObjectBase* card, ZnStringRef window, uint32_t mode, bool this_window, bool visible) override;
  void GoRecentRelative(ZnExecContext& context, int32_t n) override;
  void GoRecentEnd(ZnExecContext& context, bool first) override;
  bool RecentCardNames(uint32_t form, ZnStringRef* r_text) override;
  bool QueueVisualEffect(const ZnVisualEffectRequest& request) override;
  bool ListStacks(uint32_t which, ZnStringRef* r_text) override;
  void ShowCards(ZnObjectBase* stack, uint32_t count, bool marked_only) override;
  bool SortCards(ZnExecContext& context, ZnObjectBase* stack, bool ascending, uint32_t sort_type, ZnExpression* key,
                 bool marked_only) override;
  ZnObjectBase* CreateCard(ZnExecContext& context, ZnObjectBase* stack, ZnStringRef name) override;
  void Find(ZnExecContext& context, ZnObjectBase* stack, uint32_t form, ZnStringRef text, ZnChunk* field) override;
  void MarkCardsByFind(ZnExecContext& context, ZnObjectBase* stack, uint32_t form, ZnStringRef text, ZnChunk* field,
                       bool mark) override;
  void ClearFound() override;
  bool DescribeFound(uint32_t what, ZnStringRef* r_text) override;
  void SaveStack(ZnExecContext& context, ZnObjectBase* stack, ZnStringRef path, int32_t version) override;
  void RevertStack(ZnExecContext& context, ZnObjectBase* stack) override;
  void PushCard(ZnObjectBase* card) override;
  void PushRecentCard() override;
  void PushCurrentCard() override;
  ZnObjectBase* PopCard() override;
  bool GoToPoppedCard(ZnObjectBase* card) override;
  void OpenStack(ZnExecContext& context, ZnObjectBase* stack, uint32_t mode) override;
  void OpenStackWithParent(ZnExecContext& context, ZnObjectBase* stack, ZnStringRef parent, bool parent_is_default, uint32_t position, uint32_t alignment, uint32_t mode) override;
  void PopupStack(ZnExecContext& context, ZnObjectBase* stack, bool has_point, int32_t x, int32_t y, uint32_t mode) override;
  void PopupButton(ZnExecContext& context, ZnObjectBase* button, bool has_point, int32_t x, int32_t y) override;
  void CloseStack(ZnObjectBase* stack) override;
  bool OpenDialogStack(ZnExecContext& context, ZnObjectBase* stack, bool sheet) override;
};
