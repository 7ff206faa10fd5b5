/*
 * Runs what follows a new highest block: a popup kept in a holder node, then two notices in turn,
 * then the removal of the smallest blocks. Closing the popup opens the first notice if a removal
 * is due and the notice is still owed; its button leads to the second, whose button starts the
 * removal. The Popup and Notice holds overlap at the handover. Reports about videos reach the
 * popup only if it showed one itself.
 */
#include "board/progression.h"

#include "board/block_sprite.h"
#include "board/board.h"
#include "board/new_block_popup.h"
#include "board/progression_layout.h"

namespace board {

namespace {

namespace layout = progression_layout;

}  // namespace

// The callbacks and hooks set here capture this object, so it has to stay at one address for as
// long as they can be called.
Progression::Progression(screen::Home& home) : h_(home) {
  Node_Scn_Instances = layout::build_holder(*h_.root);
  Node_NewMax =
      layout::build_notice(*h_.root, "Node_NewMax", "Button_yes1", "New block in play", "GREAT!");
  Node_NewMin =
      layout::build_notice(*h_.root, "Node_NewMin", "Button_yes2", "Leaving the board", "OK");
  scene::Clock& clock = h_.clock();
  NewMax_rotateRay = std::make_unique<scene::Anim>(clock, Node_NewMax, "Anim_rotateRay", 8.0, true);
  NewMin_rotateRay = std::make_unique<scene::Anim>(clock, Node_NewMin, "Anim_rotateRay", 8.0, true);
  Anim_NewMax_Scale = std::make_unique<scene::Anim>(clock, Node_NewMax, "Anim_NewMax_Scale", 0.5);
  Anim_NewMin_Scale = std::make_unique<scene::Anim>(clock, Node_NewMin, "Anim_NewMin_Scale", 0.5);
  layout::build_notice_anims(*Node_NewMax, *NewMax_rotateRay, *Anim_NewMax_Scale);
  layout::build_notice_anims(*Node_NewMin, *NewMin_rotateRay, *Anim_NewMin_Scale);
  Node_NewMax->require("Button_yes1")->on_pressed = [this] { _on_Button_yes1_pressed(); };
  Node_NewMin->require("Button_yes2")->on_pressed = [this] { _on_Button_yes2_pressed(); };
  // Both notices use the same child names, so each lookup starts from its own panel.
  NewMax_word = Node_NewMax->require("Lbl_1");
  NewMin_word = Node_NewMin->require("Lbl_1");
  NewMax_block = bind_block_sprite(Node_NewMax->require("Sprite_Max2"));
  NewMin_block = bind_block_sprite(Node_NewMin->require("Sprite_Max2"));

  h_.hooks.discard_popups = [this] { discard_popups(); };
  h_.hooks.open_new_block_notice = [this] { open_new_block_notice(); };
}

// The cast is right only while the holder contains nothing but ScnNewBlock nodes. The newest child
// counts as the popup.
ScnNewBlock* Progression::popup() const {
  const auto& held = Node_Scn_Instances->children();
  return held.empty() ? nullptr : static_cast<ScnNewBlock*>(held.back().get());
}

void Progression::create_popup(bool new_tier) {
  Node_Scn_Instances->emplace<ScnNewBlock>(h_, *this)->open(new_tier);
}

// An offered popup comes first; marking the notice as Owed lets destroy_Node_Scn_Instances() open
// it afterwards. With no popup on offer, a due removal goes straight to the notice, and otherwise
// nothing opens.
void Progression::reopen() {
  if (h_.game.popup() == rules::PopupStep::Offered) {
    h_.holds.take(screen::LaneHold::Popup);
    h_.f.notice = screen::NoticeStep::Owed;
    create_popup(false);
    show_popup();
  } else if (h_.game.removal_due()) {
    h_.f.notice = screen::NoticeStep::Owed;
    open_new_block_notice();
  }
}

void Progression::show_popup() {
  if (ScnNewBlock* p = popup()) p->visible = true;
}

// Pointers are gathered first so that discarding cannot disturb the loop over the children. The
// hold is released even if no popup was held; a shot also calls this through the hook.
void Progression::discard_popups() {
  std::vector<scene::Node*> held;
  for (const auto& c : Node_Scn_Instances->children()) held.push_back(c.get());
  for (scene::Node* p : held) h_.scene.discard(p);
  h_.holds.release(screen::LaneHold::Popup);
}

// The notice opens first, taking its own hold before discard_popups() releases the popup's, so
// there is no moment between them without a hold. The Owed check keeps a notice already open from
// opening again.
void Progression::destroy_Node_Scn_Instances() {
  if (h_.game.removal_due() && h_.f.notice == screen::NoticeStep::Owed) open_new_block_notice();
  discard_popups();
  h_.board->show_tier();
  h_.wallet->write_cost_labels();
}

// The Notice hold taken here lasts through both notices until removeMinBlocks() releases it.
void Progression::open_new_block_notice() {
  h_.holds.take(screen::LaneHold::Notice);
  h_.f.notice = screen::NoticeStep::Open;
  h_.wallet->hide_presentation();
  NewMax_rotateRay->play();
  NewMax_word->text = h_.random_word();
  Node_NewMax->visible = true;
  h_.play("AddedEliminated");
  Anim_NewMax_Scale->play();
  show_block(NewMax_block, data::Dict_numbers().spawn_set(h_.g.maxOcta)[5]);
  h_.wallet->lower_counter();
}

// Only swaps the panels; the board stays as it is until the second button.
void Progression::_on_Button_yes1_pressed() {
  h_.play("click");
  NewMin_word->text = h_.random_word();
  NewMin_rotateRay->play();
  Node_NewMax->visible = false;
  NewMax_rotateRay->stop();
  Node_NewMin->visible = true;
  h_.play("AddedEliminated");
  Anim_NewMin_Scale->play();
  show_block(NewMin_block, data::Dict_numbers().removal_id(h_.g.maxOcta));
}

// A press while a cycle runs changes nothing, and the notice stays up to be pressed again.
void Progression::_on_Button_yes2_pressed() {
  // The removal runs a cycle of its own; begun under a shot's cycle (the lanes
  // come back before the notices), that cycle's turn end would meet its gaps.
  if (h_.cycle_running()) return;
  h_.play("click");
  Node_NewMax->visible = false;
  Node_NewMin->visible = false;
  NewMin_rotateRay->stop();
  removeMinBlocks();
}

// The rules change first, then the redraw shows the gaps, then pause3() carries on from there. The
// Notice hold is released last.
void Progression::removeMinBlocks() {
  h_.game.removeMinBlocks();
  h_.board->redraw();
  h_.board->pause3();
  h_.holds.release(screen::LaneHold::Notice);
}

// The popup may already be gone when a report arrives, or the video may belong to something else;
// both cases are ignored.
void Progression::_on_rewarded() {
  ScnNewBlock* p = popup();
  if (p != nullptr && p->showed_video()) p->_on_rewarded();
}

void Progression::_on_closed() {
  ScnNewBlock* p = popup();
  if (p != nullptr && p->showed_video()) p->_on_closed();
}

nlohmann::json Progression::fields() const {
  ScnNewBlock* p = popup();
  return {{"ScnNewBlock", p != nullptr ? p->fields() : nlohmann::json(nullptr)}};
}

}  // namespace board
