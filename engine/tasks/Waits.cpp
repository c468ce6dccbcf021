/*
 * Suspends a task by writing what it waits for into its TaskState; the waits share Begin, which
 * stamps the kind, frame and serial, and some then add a deadline or predicate of their own.
 */
#include "engine/tasks/Waits.h"

#include "engine/core/Time.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/TaskState.h"

namespace engine {

namespace {
TaskState& Begin(Task::Handle h, WaitKind kind) {
    TaskState& s = *h.promise().state;
    s.wait = kind;
    s.waitFrame = Time::frameCount();
    s.waitSerial = TaskScheduler::NextWaitSerial();
    return s;
}
}  // namespace

void NextFrame::await_suspend(Task::Handle h) const { Begin(h, WaitKind::NextFrame); }

void WaitForSeconds::await_suspend(Task::Handle h) const {
    Begin(h, WaitKind::Seconds).deadline = Time::timeAsDouble() + seconds;
}

// Moves the predicate out, so this awaiter is good for a single await.
void WaitUntil::await_suspend(Task::Handle h) { Begin(h, WaitKind::Until).predicate = std::move(predicate); }

void WaitWhile::await_suspend(Task::Handle h) { Begin(h, WaitKind::While).predicate = std::move(predicate); }

void WaitForFixedUpdate::await_suspend(Task::Handle h) const { Begin(h, WaitKind::FixedUpdate); }

void WaitForEndOfFrame::await_suspend(Task::Handle h) const { Begin(h, WaitKind::EndOfFrame); }

}  // namespace engine
