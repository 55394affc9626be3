// The demo service's question page: checks the reader's answers in the page, keeps them
// in the page's own storage, and talks to the reader through the bridge it injects
// (window.JQT: done, showFlashcards, goToCFI) when there is one.
(function () {
  "use strict";
  var body = document.body;
  var key = "askwyn:" + body.getAttribute("data-book") + ":" + body.getAttribute("data-set");
  var summary = document.getElementById("summary");

  function bridge(name, argument) {
    var jqt = window.JQT;
    if (jqt && typeof jqt[name] === "function") {
      jqt[name](argument);
      return;
    }
    summary.textContent = "Open this page from the book to use this button.";
  }

  function saved() {
    try {
      return JSON.parse(window.localStorage.getItem(key)) || {};
    } catch (error) {
      return {};
    }
  }

  function keep(answers) {
    try {
      window.localStorage.setItem(key, JSON.stringify(answers));
    } catch (error) {
      // Storage may be off; the answers then last as long as the page.
    }
  }

  function questions() {
    return Array.prototype.slice.call(document.querySelectorAll(".question"));
  }

  function chosen(question) {
    var input = question.querySelector("input:checked");
    return input ? input.value : "";
  }

  function check() {
    var answers = {};
    var correct = 0;
    var answered = 0;
    questions().forEach(function (question, index) {
      var feedback = question.querySelector(".feedback");
      var answer = chosen(question);
      answers[index] = answer;
      if (!answer) {
        feedback.className = "feedback";
        feedback.textContent = "Choose an answer.";
        return;
      }
      answered += 1;
      var right = answer === question.getAttribute("data-answer");
      if (right)
        correct += 1;
      feedback.className = "feedback " + (right ? "correct" : "incorrect");
      feedback.textContent = right ? "Correct." : "Not quite. Read the section again and try once more.";
    });
    keep({answers: answers, correct: correct, total: questions().length});
    summary.textContent = answered === 0 ? "" : correct + " of " + questions().length + " correct.";
  }

  function restore() {
    var previous = saved();
    if (!previous.answers)
      return;
    questions().forEach(function (question, index) {
      var value = previous.answers[index];
      question.querySelectorAll("input").forEach(function (input) {
        input.checked = input.value === value;
      });
    });
    check();
  }

  document.getElementById("check").addEventListener("click", check);
  document.getElementById("done").addEventListener("click", function () { bridge("done", ""); });
  document.getElementById("flashcards").addEventListener("click", function () { bridge("showFlashcards", ""); });
  document.getElementById("review").addEventListener("click", function () {
    bridge("goToCFI", body.getAttribute("data-location"));
  });
  restore();
})();
