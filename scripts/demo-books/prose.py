"""Readable-looking prose for the long book, generated from a seed so that it is the
same on every run: a survey party's journal, part by part, day by day."""

from images import Random

PLACES = ["the northern ridge", "the salt flats", "Harrow Ford", "the cedar valley", "the old quarry",
          "the river mouth", "Kestrel Point", "the high meadow", "the fen country", "the eastern terraces",
          "Lantern Hill", "the lake shore", "the drowned forest", "Cobble Bay", "the limestone pavement"]
PEOPLE = ["Ada", "the chainman", "Tomas", "the cook", "Mireille", "our guide", "the younger Pell",
          "Ingrid", "the surveyor", "old Hask", "the draughtsman", "Bertil"]
THINGS = ["the theodolite", "the measuring chain", "the field book", "a brass compass", "the plane table",
          "the barometer", "a bundle of ranging poles", "the tent canvas", "the level staff", "our maps"]
WEATHER = ["a thin rain", "a hard frost", "low cloud", "a warm wind from the south", "bright, still air",
           "a sea fog", "scattered showers", "a dry easterly", "heavy dew", "a long grey drizzle"]
VERBS = ["measured", "walked", "sketched", "crossed", "followed", "mapped", "searched", "levelled", "paced", "marked"]
FEELINGS = ["patient", "weary", "cheerful", "quiet", "restless", "hopeful", "stubborn", "careful"]
DETAILS = ["a line of stakes that ran straight for half a mile", "the stones of an older boundary",
           "a spring that did not appear on any chart", "the tracks of deer in soft ground",
           "a cairn built by some earlier party", "a ruined sheepfold", "the marks of a winter flood",
           "a beech with our bench mark cut into it", "three bearings that would not agree",
           "a shepherd who knew every field by name"]

TEMPLATES = [
    "In the morning {person} {verb} the ground toward {place} while {weather} settled over the camp.",
    "We found {detail}, and {person} entered it in the field book with a {feeling} hand.",
    "By noon {thing} had been carried twice across the stream, and nobody complained aloud.",
    "{Person} said that {place} looked smaller than it had on the old sheet, which is the usual way of old sheets.",
    "The readings were {feeling} work: every station had to be taken twice and compared before we moved on.",
    "Toward evening the light flattened, {weather} came in, and we packed {thing} before it could be spoiled.",
    "There is a particular silence at {place} in the hour before dark, and the whole party felt it.",
    "{Person} {verb} the last stretch alone and came back with news of {detail}.",
    "We argued over supper about the error in the traverse, and settled nothing except the order of the watch.",
    "Nothing in the instructions had prepared us for {detail}, so we drew it as carefully as we could.",
    "The chain was {verb} out again, link by link, until the figures closed within a hand's breadth.",
    "I wrote up the day by lamplight while {person} mended {thing} and hummed something tuneless.",
]


def _fill(template, random):
    pick = lambda items: items[random.below(len(items))]
    person = pick(PEOPLE)
    return template.format(person=person, Person=person[0].upper() + person[1:], verb=pick(VERBS),
                           place=pick(PLACES), weather=pick(WEATHER), thing=pick(THINGS),
                           feeling=pick(FEELINGS), detail=pick(DETAILS))


def paragraph(random):
    return " ".join(_fill(TEMPLATES[random.below(len(TEMPLATES))], random) for _ in range(4 + random.below(5)))


ORDINALS = ["First", "Second", "Third", "Fourth", "Fifth", "Sixth", "Seventh", "Eighth", "Ninth", "Tenth"]


def journal(plan):
    """Book source text: parts of chapters of dated sections."""
    random = Random(plan["seed"])
    plates = iter(plan.get("plates", []))
    lines, day = [], 0
    for part in range(plan["parts"]):
        place = PLACES[part % len(PLACES)]
        lines += [f"# Part {part + 1}: The {ORDINALS[part % 10]} Season, at {place.title()} {{#part{part + 1} part}}", "",
                  paragraph(random), ""]
        for chapter in range(plan["chaptersPerPart"]):
            number = part * plan["chaptersPerPart"] + chapter + 1
            lines += [f"## Chapter {number}: {PLACES[(number * 7) % len(PLACES)].title()} {{#ch{number:03d}}}", ""]
            plate = next(plates, None) if chapter == 0 else None
            if plate:
                lines += [f"@figure {plate['name']} | {plate['caption']} | {plate['alt']} {{#fig-{plate['name'][:-4]}}}", ""]
            for section in range(plan["sectionsPerChapter"]):
                day += 1
                lines += [f"### Day {day} {{#day{day:04d}}}", ""]
                for _ in range(plan["paragraphsPerSection"]):
                    lines += [paragraph(random), ""]
    return "\n".join(lines)
